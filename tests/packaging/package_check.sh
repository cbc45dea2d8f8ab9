#!/bin/sh
# Builds the Debian package by the README's recipe (recipe_check.py: its lines, in a
# copy of the tree, proven enough for a fresh machine), runs lintian on it, checks that
# a native source made after a build leaves the build folders out, unpacks the package
# into a scratch root and looks at it as a player's machine will: the files, the
# dependencies, the hardening, and the installed game starting quietly on an X server
# and passing the package's own autopkgtest there.
#
#   package_check.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR APP_ID XCB_PLUGIN
#   package_check.sh --deb PACKAGE.deb SCRATCH_DIR APP_ID XCB_PLUGIN
#
# The second form only looks at a package made already. Everything is written under
# SCRATCH_DIR (dpkg-buildpackage puts its packages beside the tree it builds, so the
# copy gets a folder of its own there). XCB_PLUGIN is Qt's xcb platform plugin on
# this machine: whichever package holds it must be a dependency, or the game cannot
# open a window.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*"; exit 1; }

build_package() {
  source=$(cd "$1" && pwd)
  build=$(cd "$2" && pwd)
  scratch=$3
  rm -rf "$scratch"
  mkdir -p "$scratch/src/tyubelki"
  scratch=$(cd "$scratch" && pwd)
  tree=$scratch/src/tyubelki

  # The tree as a packager gets it: no version control, no build folders.
  skip_build=""
  case $build in "$source"/*) skip_build="--exclude=./${build#"$source"/}" ;; esac
  # shellcheck disable=SC2086 # an empty option is no option
  tar -C "$source" --exclude-vcs --anchored --exclude='./build*' --exclude='./obj-*' $skip_build -cf - . \
    | tar -C "$tree" -xf - || fail "could not copy the tree"

  (cd "$tree" && find . -type f | sort) >"$scratch/tree-files"
  python3 -B "$here/recipe_check.py" "$tree/README.md" "$tree" "$scratch" || fail "the README's recipe does not hold"
  set -- "$scratch"/src/tyubelki_*.changes
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "expected one .changes in $scratch/src, found: $*"; fi
  changes=$1
  set -- "$scratch"/src/tyubelki_*.deb
  if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "expected one tyubelki .deb in $scratch/src, found: $*"; fi
  deb=$1

  # Errors and warnings fail; the informational and pedantic tags are shown for a
  # packager to judge.
  lintian --fail-on error,warning --display-info --pedantic "$changes" || fail "lintian has errors or warnings"

  # A source package made after the builds, with the folders make and CMake leave in the
  # tree, holds the committed tree and nothing else.
  (cd "$tree" && debian/rules clean) >>"$scratch/build.log" 2>&1 || fail "debian/rules clean failed"
  for folder in build build-play build-asan build-nox; do
    mkdir -p "$tree/$folder" && touch "$tree/$folder/CMakeCache.txt"
  done
  (cd "$scratch/src" && dpkg-source -b tyubelki) >>"$scratch/build.log" 2>&1 || fail "dpkg-source could not make the source"
  tar -tf "$scratch"/src/tyubelki_*.tar.xz | sed -n 's|^tyubelki/|./|; \|/$|!p' | sort >"$scratch/source-files"
  diff "$scratch/tree-files" "$scratch/source-files" || fail "the native source differs from the tree (< tree, > source)"
}

# Looks at the package $deb, unpacked under $scratch.
inspect_package() {
  root=$scratch/root
  dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack $deb"

  # The files a desktop needs, where Debian puts them.
  game=$root/usr/games/tyubelki
  [ -x "$game" ] || fail "no usr/games/tyubelki"
  [ -e "$root/usr/bin" ] && fail "usr/bin holds $(ls "$root/usr/bin")"
  entry=$root/usr/share/applications/$id.desktop
  [ -f "$entry" ] || fail "no desktop entry usr/share/applications/$id.desktop"
  [ -f "$root/usr/share/metainfo/$id.metainfo.xml" ] || fail "no usr/share/metainfo/$id.metainfo.xml"
  # Every size the icon themes ask for, 48 above all; each with an alpha channel, so that
  # the icon has its shape on any panel.
  for size in 16 24 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
    [ -f "$icon" ] || fail "no icon of $size pixels"
    file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA," \
      || fail "the $size-pixel icon is $(file -b "$icon")"
  done
  page=$root/usr/share/man/man6/tyubelki.6.gz
  [ -f "$page" ] || fail "no manual page usr/share/man/man6/tyubelki.6.gz"
  lexgrog "$page" | grep -q '"tyubelki - ' || fail "the manual page's NAME does not name tyubelki: $(lexgrog "$page")"
  copyright=$root/usr/share/doc/tyubelki/copyright
  head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "usr/share/doc/tyubelki/copyright is not in the machine-readable format"
  grep -q 'Permission is hereby granted, free of charge' "$copyright" || fail "the copyright file lacks the licence"
  # The About window points the player to the LICENSE file.
  [ -f "$root/usr/share/doc/tyubelki/LICENSE" ] || fail "no usr/share/doc/tyubelki/LICENSE"

  # The menu entry starts what the package installs, from the PATH of a Debian session,
  # and shows the icon it installs.
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  [ -x "$root/usr/games/${exec_line%% *}" ] || fail "Exec=$exec_line names no program of the package"
  [ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the entry's Icon is not $id"
  # The software centre's view of the installed files: metainfo and entry together.
  appstreamcli validate-tree --strict --no-net "$root" || fail "appstreamcli rejects the installed files"

  # The distribution's hardening: a position-independent program, bound at load time,
  # with the checked variants of the C library's functions.
  dynamic=$(readelf -d "$game")
  echo "$dynamic" | grep -q 'FLAGS.*BIND_NOW\|FLAGS_1.*NOW' || fail "not linked with -z now"
  echo "$dynamic" | grep -q 'FLAGS_1.*PIE' || fail "not a position-independent executable"
  readelf --dyn-syms -W "$game" | grep -q '__[a-z_]*_chk@' || fail "no fortified C library calls"

  # Dependencies: the libraries from dpkg-shlibdeps, the fonts and Qt's translations by hand; the Wayland
  # plugin, needed only where a Wayland session has no X server, recommended.
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  names() { echo "$1" | tr '|' ',' | tr ',' '\n' | sed 's/(.*)//; s/:.*//; s/ //g'; }
  xcb_package=$(dpkg -S "$xcb_plugin" 2>/dev/null | sed 's/:.*//')
  [ -n "$xcb_package" ] || fail "no installed package holds $xcb_plugin"
  for needed in libqt6widgets6 "$xcb_package" fonts-wine fonts-liberation fonts-dejavu-core qt6-translations-l10n; do
    names "$depends" | grep -qx "$needed" || fail "Depends does not name $needed"
  done
  names "$depends" | grep -qx qt6-wayland && fail "Depends names qt6-wayland, which only a Wayland session without X needs"
  names "$(dpkg-deb -f "$deb" Recommends)" | grep -qx qt6-wayland || fail "Recommends does not name qt6-wayland"

  # The installed game, started as a player does, on an X server.
  "$here/start_check.sh" quiet-x11 "$game" || fail "the installed game did not start quietly"
  # The package's own autopkgtests, on the unpacked game instead of an installed one;
  # as under autopkgtest (no allow-stderr), a line on standard error fails them too.
  tests=$(sed -n 's/^Tests: *//p' "$here/../../debian/tests/control")
  [ -n "$tests" ] || fail "debian/tests/control names no test"
  for test in $tests; do
    TYUBELKI=$game "$here/../../debian/tests/$test" 2>"$scratch/$test.stderr" || fail "the autopkgtest $test failed"
    [ -s "$scratch/$test.stderr" ] && fail "the autopkgtest $test wrote on standard error: $(cat "$scratch/$test.stderr")"
  done
  echo "ok: $(basename "$deb")"
}

if [ "$1" = --deb ]; then
  deb=$2
  scratch=$3
  rm -rf "$scratch"
  mkdir -p "$scratch"
  shift 3
else
  build_package "$1" "$2" "$3"
  shift 3
fi
id=$1
xcb_plugin=$2
inspect_package
