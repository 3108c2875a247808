#!/usr/bin/env bash
# The resident memory a window drag costs: starts the windowed game on a private Xvfb, drags
# its size through 151 sizes (as a corner drag does) and prints the resident memory before
# and after, and the growth.
#
#   scripts/resize_memory.sh [BUILD_DIR] [SIZES] [DRAGS]
#   # resident before: 136 MiB, after 151 sizes: 167 MiB, growth: 31 MiB
#
# DRAGS > 1 drags through the same sizes again, back and forth, and prints the figure after
# each drag: a bounded cost stops growing after the first.
# Needs Xvfb and xdotool (scripts/common.sh installs them). Exits with 0 and the figures, 77
# when Xvfb or xdotool is missing, 1 when the game does not come up.
set -u

build="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}"
sizes="${2:-151}"
drags="${3:-1}"
for tool in Xvfb xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "resize_memory: $tool is not installed" >&2
    exit 77
  fi
done

work="$(mktemp -d)"
display=""
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2> /dev/null && wait "$game" 2> /dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=scripts/private_xvfb.sh
. "$(dirname "${BASH_SOURCE[0]}")/private_xvfb.sh"
start_private_xvfb "$work" resize_memory

"$build/vornisk" --data-dir "$work/data" --seed 1 > "$work/game.log" 2>&1 &
game=$!
window="$(timeout 30 xdotool search --sync --pid "$game" --name '^Vornisk$' | head -n 1)"
if [ -z "$window" ]; then
  echo "resize_memory: no game window: $(cat "$work/game.log")" >&2
  exit 1
fi

rss_mib() {
  awk '/^VmRSS:/ { printf "%d", $2 / 1024 }' "/proc/$game/status"
}

sleep 3
before="$(rss_mib)"
for drag in $(seq "$drags"); do
  for j in $(seq 0 $((sizes - 1))); do
    i=$j
    [ $((drag % 2)) -eq 0 ] && i=$((sizes - 1 - j))
    xdotool windowsize "$window" $((600 + i * 5)) $((400 + i * 2))
    # Long enough for a few frames at each size.
    sleep 0.1
  done
  sleep 2
  after="$(rss_mib)"
  echo "resident before: $before MiB, after $sizes sizes (drag $drag): $after MiB, growth: $((after - before)) MiB"
done
