#!/bin/sh
# Builds Qt for 64-bit Windows from Debian's own qt6-base source with Debian's
# MinGW-w64, with only what the game needs, and installs it into a cache folder
# named after Qt's version and a digest of everything that shapes the build
# (these options, the toolchain file, the compiler's version). A machine pays for
# the build once (about half an hour on two cores); later calls find it there.
# Prints the folder on its last line of standard output; the build's own output
# goes to a log beside it.
#
# Needs: apt's source entries (deb-src) for `apt-get source`, dpkg-dev, cmake,
# ninja-build, qt6-base-dev (the host's moc, rcc and uic, which must be the same
# version) and g++-mingw-w64-x86-64-posix.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
version=6.4.2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Shared libraries, so that the game ships Qt as DLLs a player may replace (LGPL).
# OpenGL stays on: without it the Windows platform plugin of 6.4.2 does not compile.
# Debian's source lacks the tablet and IAccessible2 code (not free): no tablet events;
# Windows' own UI Automation serves assistive technology.
options="-DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
 -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_tabletevent=OFF -DFEATURE_vulkan=OFF
 -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
 -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
 -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF"
compiler=$(x86_64-w64-mingw32-g++-posix --version | head -n 1)
key=$( (echo "$options"; echo "$compiler"; cat "$here/mingw-w64.cmake") | sha256sum | cut -c1-12)
cache=${TYUBELKI_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tyubelki}
prefix="$cache/qt-$version-mingw-w64-$key"
log="$cache/qt-$version-mingw-w64-$key.log"

# Where the source is to be had and how it was built, for the game's licences
# folder: Qt is under the LGPL, and a player may build the DLLs anew. The source
# package's version is the one apt fetched, as the build's log names it.
record() {
  debian=$(sed -n 's/.* qt6-base \([^ ]*\) (dsc).*/\1/p' "$log" | head -n 1)
  [ -n "$debian" ] || { echo "build-qt.sh: $log does not name the source package's version" >&2; exit 1; }
  cat >"$prefix/SOURCE.txt" <<EOF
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
}

if [ -f "$prefix/.complete" ]; then
  # A cache built before the record was kept gets it from its log.
  [ -f "$prefix/SOURCE.txt" ] || record
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Building Qt $version for Windows once for this machine (about half an hour on two cores); log: $log" >&2
{
  cd "$work"
  apt-get source --download-only qt6-base
  dsc=$(ls qt6-base_"$version"*.dsc | head -n 1)
  dpkg-source -x "$dsc" src
  cmake -G Ninja -S src -B build \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$prefix" $options
  cmake --build build --parallel "$jobs"
  cmake --install build
} >"$log" 2>&1 || { echo "The Qt build failed; the end of its log ($log):" >&2; tail -n 30 "$log" >&2; exit 1; }
record
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
