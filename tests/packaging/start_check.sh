#!/bin/sh
# Starts the game the way a player does and checks what it says on the terminal.
#
#   start_check.sh quiet BINARY       offscreen: runs for a second, prints nothing
#   start_check.sh quiet-x11 BINARY   the same on an X server of its own (Xvfb)
#   start_check.sh quiet-wayland-session BINARY
#                                     the same in a Wayland session with its X server
#   start_check.sh no-display BINARY  no display at all: one line on stderr, a failure status
#   start_check.sh wayland-not-x BINARY
#                                     a build without X in a Wayland session with an X
#                                     server: it goes to Wayland (here a compositor that
#                                     is not there, named in one line), never to X
set -u
mode=$1
binary=$2
scratch=$(mktemp -d)
xserver=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xserver" ] && kill "$xserver" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($mode): $*"
  for stream in out err; do
    [ -s "$scratch/$stream" ] && { echo "--- std$stream:"; cat "$scratch/$stream"; }
  done
  exit 1
}

# A desktop session gives every program a private runtime folder; without one Qt
# complains about the session, not about the game.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  mkdir -m 700 "$scratch/runtime"
  XDG_RUNTIME_DIR=$scratch/runtime
  export XDG_RUNTIME_DIR
fi

# The game runs until the player leaves: it must still be running after a second,
# having printed nothing.
run_for_a_second() {
  "$@" >"$scratch/out" 2>"$scratch/err" &
  game=$!
  sleep 1
  kill -0 "$game" 2>/dev/null || { game=""; fail "the game ended by itself"; }
  kill "$game"
  wait "$game" 2>/dev/null
  game=""
  [ -s "$scratch/out" ] || [ -s "$scratch/err" ] && fail "the game printed something on a normal start"
  echo "ok ($mode): ran a second, printed nothing"
}

case $mode in
quiet)
  run_for_a_second env QT_QPA_PLATFORM=offscreen "$binary"
  ;;
quiet-x11 | quiet-wayland-session | wayland-not-x)
  mkfifo "$scratch/display"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$scratch/display" >/dev/null 2>&1 &
  xserver=$!
  read -r display <"$scratch/display" || fail "Xvfb did not start"
  if [ "$mode" = wayland-not-x ]; then
    env -u QT_QPA_PLATFORM DISPLAY=":$display" WAYLAND_DISPLAY=tyubelki-test-none XDG_SESSION_TYPE=wayland \
      timeout 10 "$binary" >"$scratch/out" 2>"$scratch/err"
    status=$?
    [ "$status" -eq 124 ] && fail "the game started (on the X server) instead of going to Wayland"
    [ "$status" -eq 1 ] || fail "exit status $status instead of 1"
    [ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "not one line on stderr"
    grep -q "Wayland display tyubelki-test-none" "$scratch/err" || fail "the line does not name the Wayland display"
    echo "ok ($mode): went to Wayland, said: $(cat "$scratch/err")"
    exit 0
  fi
  # Qt chooses its platform itself, as on a desktop. A Wayland session is
  # named by its variables; its compositor need not exist for the game.
  session="-u WAYLAND_DISPLAY -u XDG_SESSION_TYPE"
  [ "$mode" = quiet-wayland-session ] && session="WAYLAND_DISPLAY=tyubelki-test-none XDG_SESSION_TYPE=wayland"
  # shellcheck disable=SC2086 # the session's options are words of their own
  run_for_a_second env -u QT_QPA_PLATFORM $session DISPLAY=":$display" "$binary"
  ;;
no-display)
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$binary" >"$scratch/out" 2>"$scratch/err"
  status=$?
  [ "$status" -eq 124 ] && fail "the game waited for a display instead of giving up"
  [ "$status" -ne 0 ] || fail "exit status 0 without a display"
  [ -s "$scratch/out" ] && fail "printed on stdout"
  lines=$(wc -l <"$scratch/err")
  [ "$lines" -eq 1 ] || fail "$lines lines on stderr instead of one"
  grep -qi display "$scratch/err" || fail "the line does not say that the display is missing"
  echo "ok ($mode): status $status, said: $(cat "$scratch/err")"
  ;;
*)
  echo "start_check.sh: unknown mode $mode" >&2
  exit 2
  ;;
esac
