#!/bin/sh
# Runs a command on an X server of its own (Xvfb, no window manager), with Qt on
# that server; ends the server, by its process id, however the command ends.
set -u
scratch=$(mktemp -d)
xserver=""
cleanup() {
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
mkfifo "$scratch/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" >/dev/null 2>&1 &
xserver=$!
read -r display <"$scratch/display" || { echo "Xvfb did not start"; exit 1; }
mkdir -m 700 "$scratch/runtime"
DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$scratch/runtime "$@"
