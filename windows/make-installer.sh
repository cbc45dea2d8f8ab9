#!/bin/sh
# The game's installer (installer.nsi) for a folder of the game as a player gets it:
#
#   make-installer.sh FOLDER VERSION SETUP.EXE
#
# Called by package.sh for the game's folder; the Windows end-to-end test calls it
# for a folder of its own (an earlier version that shipped one file more). What
# the folder holds goes into the installer as the list it writes into the game's
# folder at install (installed-files.txt) and the test of whether this version
# ships a file, by which an upgrade removes what an earlier version left.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
stage=$1
version=$2
out=$3

shipped=$(mktemp)
trap 'rm -f "$shipped"' EXIT
# Paths in the folder the Windows way; files first, then folders, deepest first.
files() { (cd "$stage" && find . -type f | sort | sed 's|^\./||; s|/|\\|g'); }
folders() { (cd "$stage" && find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|$|\\|'); }
{
  echo '!macro WRITE_MANIFEST'
  { files; folders; } | sed 's|.*|  FileWrite $0 "&$\\r$\\n"|'
  echo '!macroend'
  echo 'Function IsShipped'
  echo '  StrCpy $R2 1'
  files | sed 's|.*|  StrCmp $R1 "&" shipped|'
  echo '  StrCpy $R2 0'
  echo '  shipped:'
  echo 'FunctionEnd'
} >"$shipped"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" \
  -DICON="$(dirname "$here")/pictures/tyubelki.ico" -DSHIPPED="$shipped" \
  -DSIZE_KB="$(du -sk "$stage" | cut -f1)" -DOUTFILE="$out" "$here/installer.nsi"
