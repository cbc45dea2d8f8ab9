#!/bin/sh
# Makes the Debian package from a build folder, unpacks it into a scratch root
# and looks at it as a player's machine will: the files, the dependencies, and
# the installed game starting quietly.
#
#   package_check.sh BUILD_DIR SCRATCH_DIR APP_ID XCB_PLUGIN
#
# XCB_PLUGIN is Qt's xcb platform plugin on this machine: whichever package holds
# it must be a dependency, or the game cannot open a window.
set -u
build=$1
scratch=$2
id=$3
xcb_plugin=$4
here=$(dirname "$0")
fail() { echo "FAIL: $*"; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 \
  || { cat "$scratch/cpack.log"; fail "cpack could not make the package"; }
set -- "$scratch"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "expected one .deb in $scratch/out, found: $*"; fi
deb=$1
root=$scratch/root
dpkg-deb -x "$deb" "$root" || fail "dpkg-deb could not unpack $deb"

# The files a desktop needs, where it looks for them.
[ -x "$root/usr/bin/tyubelki" ] || fail "no usr/bin/tyubelki"
entry=$root/usr/share/applications/$id.desktop
[ -f "$entry" ] || fail "no desktop entry usr/share/applications/$id.desktop"
[ -f "$root/usr/share/metainfo/$id.metainfo.xml" ] || fail "no usr/share/metainfo/$id.metainfo.xml"
for size in 32 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$icon" ] || fail "no icon of $size pixels"
  file -b "$icon" | grep -q "^PNG image data, $size x $size," \
    || fail "the $size-pixel icon is $(file -b "$icon")"
done

# The menu entry starts what the package installs and shows the icon it installs.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no program of the package"
[ "$(sed -n 's/^Icon=//p' "$entry")" = "$id" ] || fail "the entry's Icon is not $id"
# The software centre's view of the installed files: metainfo and entry together.
appstreamcli validate-tree --strict --no-net "$root" || fail "appstreamcli rejects the installed files"

# Dependencies: the libraries from dpkg-shlibdeps, the fonts by hand.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(echo "$depends" | tr '|' ',' | tr ',' '\n' | sed 's/(.*)//; s/:.*//; s/ //g')
xcb_package=$(dpkg -S "$xcb_plugin" 2>/dev/null | sed 's/:.*//')
[ -n "$xcb_package" ] || fail "no installed package holds $xcb_plugin"
for needed in libqt6widgets6 "$xcb_package" fonts-wine fonts-liberation fonts-dejavu-core; do
  echo "$names" | grep -qx "$needed" || fail "Depends does not name $needed"
done

# The installed game, started as a player does.
"$here/start_check.sh" quiet "$root/usr/bin/tyubelki" || fail "the installed game did not start quietly"
echo "ok: $(basename "$deb")"
