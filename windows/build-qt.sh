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
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/work-$key"
log="$cache/qt-$version-mingw-w64-$key.log"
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
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
