#!/bin/sh
# Lets `apt-get source` fetch Debian's own sources (windows/build-qt.sh builds Qt
# for Windows from qt6-base's): where apt knows no source entries yet, adds one
# beside each binary entry, in a file of its own, and reads the new lists.
# Does nothing where apt already finds qt6-base's source.
set -e
apt-get source --print-uris qt6-base >/dev/null 2>&1 && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
entries=""
for list in /etc/apt/sources.list.d/*.sources; do
  # A blank line ends each file's last entry.
  [ -f "$list" ] && entries="$entries$(sed 's/^Types: deb$/Types: deb-src/' "$list")

"
done
if [ -f /etc/apt/sources.list ]; then
  lines=$(sed -n 's/^deb /deb-src /p' /etc/apt/sources.list)
  [ -z "$lines" ] || echo "$lines" | $sudo tee /etc/apt/sources.list.d/tyubelki-deb-src.list >/dev/null
fi
[ -z "$entries" ] || printf '%s' "$entries" | $sudo tee /etc/apt/sources.list.d/tyubelki-deb-src.sources >/dev/null
echo "Added apt's source entries (/etc/apt/sources.list.d/tyubelki-deb-src.*) for apt-get source"
$sudo apt-get update -q
