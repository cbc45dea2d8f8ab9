#!/bin/sh
# What a Windows player gets, made from the cross-built game:
#
#   package.sh GAME.EXE QT-PREFIX COMPILER VERSION OUT-FOLDER
#
# OUT-FOLDER/Tyubelki   the game with everything it needs beside it: Qt's DLLs and
#                       the plugins the game loads (the Windows platform, the
#                       Windows style, JPEG and ICO pictures), Qt's Russian
#                       translation, the MinGW runtime,
#                       the game's licence and, under licenses/, Qt's and the
#                       runtime's with a note on where Qt's source is to be had
#                       and how it was built, so that a player may build and put
#                       in Qt DLLs of their own (Qt is under the LGPL), and the
#                       notices of the libraries Qt bundles and built in
#   OUT-FOLDER/tyubelki-VERSION-windows-x64.zip    that folder, to unpack anywhere
#   OUT-FOLDER/tyubelki-VERSION-windows-x64-setup.exe   the installer (NSIS)
#
# Every DLL the game and its DLLs import is either in the folder or one of
# Windows' own: a missing one stops the packaging with its name.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
exe=$1
qt=$2
compiler=$3
version=$4
out=$5

stage="$out/Tyubelki"
rm -rf "$stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/imageformats" "$stage/licenses"
cp "$exe" "$stage/tyubelki.exe"
for library in Qt6Core Qt6Gui Qt6Widgets; do
  cp "$qt/bin/$library.dll" "$stage/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$qt/plugins/imageformats/qjpeg.dll" "$qt/plugins/imageformats/qico.dll" "$stage/imageformats/"
# Qt's own words (an entry box's context menu) in Russian, the language of the
# game and of its players' systems; a .qm file is the same for every system, and
# Debian's (qt6-translations-l10n) is of this Qt's version.
mkdir -p "$stage/translations"
cp /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
for runtime in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  found=$("$compiler" -print-file-name="$runtime")
  [ -f "$found" ] || { echo "package.sh: $compiler does not know $runtime" >&2; exit 1; }
  cp "$found" "$stage/"
done

# The game's and the libraries' symbols and debugging data serve no player:
# Debian's C++ runtime alone carries 20 MB of them.
binutils=$(echo "$compiler" | sed 's/-g++\(-posix\)\{0,1\}$//')
find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec "$binutils-strip" --strip-unneeded {} +

# Windows' own DLLs are imported by their names in capitals or in small letters
# alike; anything named like Qt's, GCC's or MinGW's must have been staged.
objdump=$binutils-objdump
missing=""
for binary in $(find "$stage" -name '*.exe' -o -name '*.dll'); do
  for dll in $("$objdump" -p "$binary" | sed -n 's/^\tDLL Name: //p'); do
    case "$dll" in
      Qt6*|lib*) [ -f "$stage/$dll" ] || missing="$missing $dll (by $(basename "$binary"))" ;;
    esac
  done
done
[ -z "$missing" ] || { echo "package.sh: not staged:$missing" >&2; exit 1; }

# Text files with Windows' line ends, for Notepad's sake.
crlf() { sed 's/$/\r/' "$1" >"$2"; }
crlf "$source_dir/LICENSE" "$stage/LICENSE.txt"
crlf /usr/share/common-licenses/LGPL-3 "$stage/licenses/Qt-LGPL-3.txt"
crlf /usr/share/common-licenses/GPL-3 "$stage/licenses/GPL-3.txt"
crlf /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/GCC-runtime.txt"
crlf /usr/share/doc/mingw-w64-common/copyright "$stage/licenses/MinGW-w64-winpthreads.txt"
crlf "$qt/licenses/debian-copyright" "$stage/licenses/Qt-Debian-copyright.txt"
# The libraries Qt bundles and built into its DLLs (FreeType, HarfBuzz, libpng,
# libjpeg-turbo, zlib, PCRE2 ...), as build-qt.sh recorded them: each one's
# licence and Qt's attribution of it (names, versions, copyright lines), whose
# notices their licences ask a binary to carry.
bundled=""
for library in "$qt"/licenses/*/; do
  [ -d "$library" ] || continue
  name=$(basename "$library")
  bundled="$bundled${bundled:+, }$name"
  mkdir -p "$stage/licenses/Qt-bundled/$name"
  for file in "$library"*; do
    case $(basename "$file") in
      *.txt) target=$(basename "$file") ;;
      *) target=$(basename "$file").txt ;;
    esac
    crlf "$file" "$stage/licenses/Qt-bundled/$name/$target"
  done
done
[ -n "$bundled" ] || { echo "package.sh: $qt/licenses holds no bundled library's notice" >&2; exit 1; }
bundled_paragraph=$(printf '%s ' "Qt's DLLs carry code of libraries that Qt bundles: $bundled." \
  "Each one's licence, with the copyright notices it asks to be kept, is in" \
  "Qt-bundled\\ in the folder of its name; Debian's summary of the copyrights and" \
  "licences of all of Qt's source is Qt-Debian-copyright.txt." | fold -s -w 80 | sed 's/ *$//')
# UTF-8 with its byte-order mark, which older Notepads need to read the Cyrillic.
{
  printf '\357\273\277'
  cat <<EOF
Тюбельки $version for 64-bit Windows uses Qt 6.4.2, under the GNU Lesser General
Public License version 3 (Qt-LGPL-3.txt, which builds on GPL-3.txt). Qt's DLLs
(Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in platforms\\, styles\\ and
imageformats\\) lie beside tyubelki.exe: you may replace them with your own build of
Qt 6.4 for MinGW-w64 (x86_64, posix threads, the C++ runtime of GCC 12).

Where Qt's source is to be had: they were built unchanged from Debian 12's own
qt6-base source package, which includes Debian's patches:

EOF
  cat "$qt/SOURCE.txt"
  cat <<EOF

$bundled_paragraph

The runtime of the GNU C++ compiler (libstdc++-6.dll, libgcc_s_seh-1.dll) is under
the GPL with the GCC Runtime Library Exception (GCC-runtime.txt); libwinpthread-1.dll
is from MinGW-w64's winpthreads, under the licences in MinGW-w64-winpthreads.txt.
The game's own source and its licence (LICENSE.txt, MIT) are at
https://github.com/tyubelki/tyubelki.
EOF
} | sed 's/$/\r/' >"$stage/licenses/README.txt"

zip="$out/tyubelki-$version-windows-x64.zip"
rm -f "$zip"
(cd "$out" && zip -q -r -9 "$zip" Tyubelki)
sh "$here/make-installer.sh" "$stage" "$version" "$out/tyubelki-$version-windows-x64-setup.exe"
ls -l "$stage/tyubelki.exe" "$zip" "$out/tyubelki-$version-windows-x64-setup.exe"
