#!/bin/sh
# Runs a cross-built Windows program under Wine: CTest's cross-compiling emulator
# for the Windows build, and the Windows tests' way in.
#
#   wine-run.sh PREFIX DLL-FOLDER... -- PROGRAM [ARGUMENTS]
#
# PREFIX is the build's Wine prefix, made on first use (wineboot, some twenty
# seconds) under a lock, so that tests started side by side wait for the one that
# makes it. The DLL folders (Qt's, the MinGW runtime's) go on Wine's search path.
# Wine's own chatter is off; the program's exit status is the script's.
set -eu
prefix=$1
shift
path=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  path="$path${path:+;}Z:$(printf '%s' "$1" | tr / '\\')"
  shift
done
[ $# -gt 1 ] || { echo "usage: $0 PREFIX DLL-FOLDER... -- PROGRAM [ARGUMENTS]" >&2; exit 2; }
shift
# No Mono or Gecko: nothing here needs .NET or a browser engine, and wineboot
# would otherwise offer to download them.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEPATH="$path" WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hands a program no variable whose name begins with QT_: the platform a
# test asks for (QT_QPA_PLATFORM=offscreen) goes on its command line instead.
program=$1
shift
if [ -n "${QT_QPA_PLATFORM:-}" ]; then
  set -- -platform "$QT_QPA_PLATFORM" "$@"
fi
mkdir -p "$(dirname "$prefix")"
flock "$prefix.lock" sh -c '[ -f "$WINEPREFIX/.made" ] || { wineboot -i >/dev/null 2>&1 && touch "$WINEPREFIX/.made"; }'
exec wine "$program" "$@"
