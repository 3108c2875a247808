#!/bin/sh
# The installed game plays with the build tree's data out of reach: the build's assets/ is
# renamed away (and put back at the end), the game in DESTDIR boots, starts a game with
# "PLAY", opens the board with a tap and leaves its files. Without its own share/vornisk it
# then stops with one clear line and exit code 1. Runs alone (RUN_SERIAL): the other tests
# read the build's assets.
# Usage: run_installed.sh BUILD_DIR DESTDIR SCRIPT [LAUNCHER...]
set -eu
# Absolute paths: the runs below happen in a folder of their own.
build=$(cd "$1" && pwd)
dest=$(cd "$2" && pwd)
script=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
shift 3
assets=$build/assets
moved=$build/assets.moved-by-install-test
data=$dest/usr/share/vornisk
data_moved=$dest/usr/share/vornisk.moved-by-install-test
restore() {
  if [ -d "$moved" ]; then mv "$moved" "$assets"; fi
  if [ -d "$data_moved" ]; then mv "$data_moved" "$data"; fi
}
trap restore EXIT
trap 'exit 1' INT TERM
mv "$assets" "$moved"

work=$dest.run
rm -rf "$work"
mkdir -p "$work"
cp "$script" "$work/script.txt"
cd "$work"
status=0
"$@" "$dest/usr/bin/vornisk" --headless --seed 7 --window 1366x768 --data-dir data --script script.txt \
  > output.txt 2>&1 || { echo "the installed game failed:"; cat output.txt; exit 1; }
# The tap opened a region: mines placed, cells left fewer than the board's 60 free cells.
grep -q '"firstPress": 0' opened.json || { echo "the tap placed no mines (firstPress is not 0)"; status=1; }
left=$(grep -o '"leftToClear": [0-9]*' opened.json | head -n 1 | grep -o '[0-9]*$')
if [ -z "$left" ] || [ "$left" -ge 60 ]; then
  echo "the tap opened nothing: leftToClear is '$left'"
  status=1
fi
[ -f data/save.json ] || { echo "the game wrote no save.json"; status=1; }

mv "$data" "$data_moved"
code=0
"$@" "$dest/usr/bin/vornisk" --headless --data-dir data --script script.txt > missing.txt 2>&1 || code=$?
if [ "$code" -ne 1 ] || ! grep -q "cannot find the game's fonts" missing.txt; then
  echo "without its data the game gave code $code and said:"
  cat missing.txt
  status=1
fi
exit $status
