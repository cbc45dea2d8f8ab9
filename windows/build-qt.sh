#!/bin/sh
# Builds Qt for 64-bit Windows from Debian's own qt6-base source with Debian's
# MinGW-w64, with only what the game needs, and installs it into a cache folder
# named after Qt's version and a digest of everything that shapes the build
# (the exact Debian source version, these options, the toolchain file, the
# compiler's version): a security update of qt6-base builds afresh. A machine
# pays for the build once (27 minutes on two quiet cores); later calls
# find it there. Prints the folder on its last line of standard output; the
# build's own output goes to a log beside it. Each step that fails stops the
# build with a line of its own.
#
# Two builds at once do not undo each other: the second waits for the first
# (a lock beside the folder) and then finds its work; each build works in a
# folder of its own and the finished Qt takes its place in one rename.
#
# Needs: apt's source entries (deb-src) for `apt-get source`, dpkg-dev, cmake,
# ninja-build, qt6-base-dev (the host's moc, rcc and uic, which must be the same
# version) and g++-mingw-w64-x86-64-posix.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
version=6.4.2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

fail() { echo "build-qt.sh: $*" >&2; exit 1; }

# The source version apt would fetch now, as the name of its .dsc says.
debian=$(apt-get source --print-uris qt6-base 2>/dev/null | sed -n "s/^'[^']*' qt6-base_\([^ ]*\)\.dsc .*/\1/p" | head -n 1)
[ -n "$debian" ] || fail "apt offers no source of qt6-base (are apt's deb-src entries there? tools/enable-deb-src.sh adds them)"
# The game's Windows build, its packaging and these options are made for Qt 6.4
# (Debian 12): another Qt's feature names and plugins differ (6.7 renamed the
# Windows style the game ships), and the host's moc must match it.
upstream=$(echo "$debian" | sed 's/^[0-9]*://; s/[+~-].*//')
[ "$upstream" = "$version" ] ||
  fail "apt offers Qt $upstream (qt6-base $debian), the Windows build is made for Qt $version (Debian 12): no Windows part here"

# Shared libraries, so that the game ships Qt as DLLs a player may replace (LGPL).
# OpenGL stays on: without it the Windows platform plugin of 6.4.2 does not compile.
# Debian's source lacks the tablet and IAccessible2 code (not free): no tablet events;
# Windows' own UI Automation serves assistive technology.
# The second paragraph turns off what the game never uses, by name (each checked
# with Qt's configure and a compile of the sources that name it): PDF, ODF and
# Markdown, undo stacks, animated pictures (GIF, QMovie), the tray icon, every
# dialog and widget but those the game, its message boxes and the Windows style
# draw, shared memory and semaphores, other calendars than the Gregorian, style
# sheets and the MIME database. Three stay that the game does not use: the input
# dialog (the Windows style includes its header whatever is configured), the
# file system model (QtWidgets' module header includes it) and Direct2D (Qt 6.4
# builds its DirectWrite font engine and database only with it, while the
# Windows platform uses them whenever DirectWrite is on).
options="-DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
 -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF
 -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
 -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
 -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
 -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF
 -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF
 -DFEATURE_gif=OFF -DFEATURE_undocommand=OFF -DFEATURE_systemtrayicon=OFF
 -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
 -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_graphicsview=OFF
 -DFEATURE_mdiarea=OFF -DFEATURE_dockwidget=OFF -DFEATURE_calendarwidget=OFF
 -DFEATURE_datetimeedit=OFF -DFEATURE_columnview=OFF -DFEATURE_fontcombobox=OFF
 -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_splashscreen=OFF -DFEATURE_toolbox=OFF
 -DFEATURE_keysequenceedit=OFF -DFEATURE_commandlinkbutton=OFF -DFEATURE_syntaxhighlighter=OFF
 -DFEATURE_textbrowser=OFF -DFEATURE_datawidgetmapper=OFF -DFEATURE_filedialog=OFF
 -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_progressdialog=OFF
 -DFEATURE_errormessage=OFF -DFEATURE_wizard=OFF -DFEATURE_tablewidget=OFF
 -DFEATURE_treewidget=OFF -DFEATURE_listwidget=OFF -DFEATURE_style_stylesheet=OFF
 -DFEATURE_mimetype=OFF"
command -v x86_64-w64-mingw32-g++-posix >/dev/null || fail "no MinGW-w64 compiler (g++-mingw-w64-x86-64-posix)"
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
key=$( (echo "$debian"; echo "$options"; echo "$compiler"; cat "$here/mingw-w64.cmake") | sha256sum | cut -c1-12)
cache=${TYUBELKI_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyubelki}
name="qt-$version-mingw-w64-$key"
prefix="$cache/$name"
log="$cache/$name.log"

# step WHAT COMMAND...: runs the command, its output into the log; a failure
# stops the build with its own line, after the end of the log.
step() {
  what=$1
  shift
  echo "== $what" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    tail -n 25 "$log" >&2
    fail "$what failed (log: $log)"
  fi
}

# Fetches the source apt offers and unpacks it into ./src.
unpack_source() {
  step "apt-get source qt6-base=$debian" apt-get source --download-only "qt6-base=$debian"
  dsc="qt6-base_$(echo "$debian" | sed 's/^[0-9]*://').dsc"
  [ -f "$dsc" ] || fail "apt-get source left no $dsc in $PWD (log: $log)"
  step "dpkg-source -x $dsc" dpkg-source -x "$dsc" src
}

# record_notices FOLDER LIBRARY...: the notices of libraries Qt bundles, from
# ./src into FOLDER/LIBRARY/: Qt's attribution of each (names, versions,
# copyright lines) and the licence and copyright files it names; and Debian's
# copyright summary of the whole source. FOLDER/.complete says they are whole.
record_notices() {
  folder=$1
  shift
  mkdir -p "$folder"
  cp src/debian/copyright "$folder/debian-copyright"
  for library in "$@"; do
    from=src/src/3rdparty/$library
    mkdir -p "$folder/$library"
    cp "$from/qt_attribution.json" "$folder/$library/"
    for file in $(sed -n 's/.*"\(LicenseFiles*\|CopyrightFile\)"[^:]*:\(.*\)/\2/p' "$from/qt_attribution.json" |
                  grep -o '"[^"]*"' | tr -d '"'); do
      cp "$from/$file" "$folder/$library/" || fail "$from/qt_attribution.json names $file, which is not there"
    done
  done
  touch "$folder/.complete"
}

if [ -f "$prefix/.complete" ] && [ -f "$prefix/licenses/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/$name.lock"
if ! flock -n 9; then
  echo "Another build of the same Qt is running; waiting for it (log: $log)" >&2
  flock 9
fi
work=$(mktemp -d "$cache/work-$key.XXXXXX")
cd "$work"

if [ -f "$prefix/.complete" ]; then
  # A Qt built before the notices were kept as Qt's attributions name them gets
  # them from its source again, for the libraries it holds notices of.
  if [ ! -f "$prefix/licenses/.complete" ]; then
    echo "Completing the notices of the libraries Qt bundles in $prefix (log: $log)" >&2
    unpack_source
    record_notices "$work/licenses" $(cd "$prefix/licenses" && ls -d -- */ | tr -d /)
    rm -rf "$prefix/licenses.old"
    mv "$prefix/licenses" "$prefix/licenses.old"
    mv "$work/licenses" "$prefix/licenses"
    rm -rf "$prefix/licenses.old"
  fi
  cd "$cache"
  rm -rf "$work"
  echo "$prefix"
  exit 0
fi
rm -rf "$prefix"
: >"$log"

# A build stopped or failed leaves its work folder. A build of the same Debian
# source goes on from the newest one whose build is no longer running (this
# key's, whose lock is held, or another's whose lock is free and then held), so
# that ninja builds only what changed: Qt's configure runs again on its cache,
# every feature's setting forgotten first. CMake's cache holds the folder's
# path: the build goes on where the folder was made. Other work folders of this
# key are nobody's any more.
dsc="qt6-base_$(echo "$debian" | sed 's/^[0-9]*://').dsc"
resumed=""
for earlier in $(ls -dt "$cache"/work-*.* 2>/dev/null); do
  [ "$earlier" != "$work" ] && [ -f "$earlier/$dsc" ] && [ -f "$earlier/build/CMakeCache.txt" ] || continue
  earlier_key=$(basename "$earlier" | sed 's/^work-\([^.]*\)\..*/\1/')
  if [ "$earlier_key" != "$key" ]; then
    exec 8>"$cache/qt-$version-mingw-w64-$earlier_key.lock"
    flock -n 8 || continue
  fi
  made=$(dirname "$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' "$earlier/build/CMakeCache.txt")")
  if [ "$made" != "$earlier" ]; then
    [ ! -e "$made" ] && [ "$(dirname "$made")" = "$cache" ] || continue
    mv "$earlier" "$made"
  fi
  cd "$cache"
  rm -rf "$work"
  work=$made
  cd "$work"
  awk '/^\/\//{comment = comment $0 "\n"; next}
       /^$/{comment = ""; print; next}
       /^FEATURE_[A-Za-z0-9_]*:BOOL=/{comment = ""; next}
       {printf "%s", comment; comment = ""; print}' build/CMakeCache.txt >build/CMakeCache.new
  mv build/CMakeCache.new build/CMakeCache.txt
  resumed=$work
  echo "Going on from an earlier build of qt6-base $debian ($work)" | tee -a "$log" >&2
  break
done
for stale in "$cache/work-$key".*; do
  [ "$stale" = "$work" ] || rm -rf "$stale"
done

echo "Building Qt $version (qt6-base $debian) for Windows once for this machine (27 minutes on two quiet cores); log: $log" >&2
[ -n "$resumed" ] || unpack_source
# shellcheck disable=SC2086 # the options are words
step "Qt's configure" cmake -G Ninja -S src -B build \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" $options
step "Qt's build" cmake --build build --parallel "$jobs"
# Installed beside the cache's folder, with the final folder's name in every path
# (DESTDIR), then moved to its place in one rename.
step "Qt's install" env DESTDIR="$work/stage" cmake --install build
staged="$work/stage$prefix"

# The notices of the code Qt bundles and built in, as the build used it: the
# compiler's record of every file each object was made of names their folders.
record_notices "$staged/licenses" $(ninja -C build -t deps | sed -n 's|.*/src/3rdparty/\([^/]*\)/.*|\1|p' | sort -u)

# Where the source is to be had and how it was built, for the game's licences
# folder: Qt is under the LGPL, and a player may build the DLLs anew.
cat >"$staged/SOURCE.txt" <<EOF
Qt $version, from Debian's qt6-base source package, version $debian:
  apt-get source qt6-base=$debian        (Debian 12, with apt's source entries)
  https://snapshot.debian.org/package/qt6-base/$(echo "$debian" | sed 's/+/%2B/g')/
The same Qt from the Qt Project (without Debian's patches):
  https://download.qt.io/archive/qt/6.4/$version/submodules/qtbase-everywhere-src-$version.tar.xz
Built with Debian 12's MinGW-w64 ($compiler), CMake and Ninja:
  cmake -G Ninja -S <source> -B build -DCMAKE_TOOLCHAIN_FILE=mingw-w64.cmake
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    $(echo $options)
  cmake --build build && cmake --install build
mingw-w64.cmake is windows/mingw-w64.cmake in the game's source; the host's moc, rcc
and uic are Debian's qt6-base-dev-tools of the same version.
EOF
touch "$staged/.complete"
mv "$staged" "$prefix" || fail "could not move the finished Qt to $prefix"
cd "$cache"
rm -rf "$work"
echo "$prefix"
