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
# Of the QT_ variables, only those TYUBELKI_WINE_QT names (the ones the tests set)
# are passed on: a developer's own (a scale factor, another platform) stay out.
# A wineboot that fails says so and ends the script.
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
# Wine hands a program no variable whose name begins with QT_, and Qt on Windows
# writes its messages and QtTest its report to the debugger unless the program
# has a console or QT_FORCE_STDERR_LOGGING is set: the program is started by
# Wine's cmd, which sets those variables first. Wine quotes what it hands cmd
# in a way cmd does not read, so the line has no quotes, and a value or an
# argument that cmd would split or read (a blank, & | < > ^ % or a quote) is
# refused.
plain() {
  case $1 in
    *[[:space:]\&\|\<\>^%\"]*) echo "$0: cannot hand cmd $1" >&2; exit 2 ;;
  esac
}
plain "$1"
line=""
unset value
for variable in ${TYUBELKI_WINE_QT:-}; do
  case $variable in
    QT_*[!A-Za-z0-9_]*) ;;
    QT_?*) eval "value=\${$variable-}" ;;
  esac
  [ -n "${value+named}" ] || { echo "$0: TYUBELKI_WINE_QT names $variable, not a QT_ variable" >&2; exit 2; }
  [ -n "$value" ] && { plain "$value"; line="${line}set $variable=$value&& "; }
  unset value
done
line="${line}set QT_FORCE_STDERR_LOGGING=1&& Z:$(printf '%s' "$1" | tr / '\\')"
shift
for argument in "$@"; do
  plain "$argument"
  line="$line $argument"
done
mkdir -p "$(dirname "$prefix")"
flock "$prefix.lock" sh -c '
  [ -f "$WINEPREFIX/.made" ] && exit 0
  if ! said=$(wineboot -i 2>&1); then
    echo "wine-run.sh: wineboot could not make the Wine prefix $WINEPREFIX:" >&2
    printf "%s\n" "$said" | tail -n 5 >&2
    exit 1
  fi
  touch "$WINEPREFIX/.made"'
exec wine cmd /c "$line"
