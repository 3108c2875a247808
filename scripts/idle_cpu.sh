#!/usr/bin/env bash
# The CPU an idle game in progress costs, beside a bare program that copies one window-sized
# canvas to its window and presents it every frame (build/bench/bench_sdl_idle_frame
# --bare-window). Both run in real windows on one private Xvfb (software GL, as on a laptop
# without a GPU driver), side by side over the same wall-clock seconds; the CPU time of each
# whole process (every thread: the GL driver's, the sound's) is read from /proc/PID/stat.
#
#   scripts/idle_cpu.sh [BUILD_DIR] [SECONDS] [game|menu]
#   # every frame presented: game 9.71 s, bare 9.65 s of CPU in 10 s, ratio 1.01
#   # as the game runs:      game 0.05 s, bare 9.66 s of CPU in 10 s, ratio 0.01, 0.5 % of one core
#
# Two rounds: first the game with VORNISK_PRESENT_EVERY_FRAME=1, which presents the frame
# already made every frame as the bare program does; then the game as it runs, which leaves
# an unchanged frame on the screen and waits for input or the display's next refresh. The
# game plays a board opened by tests/scripts/first_game.txt and resumed from its data
# directory; with `menu` it starts from an empty data directory and rests on the main menu.
# Needs Xvfb and xdotool; exits with 77 when one is missing, 1 when a window does
# not come up.
set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
seconds="${2:-10}"
scene="${3:-game}"
case "$scene" in
  game | menu) ;;
  *)
    echo "idle_cpu: the scene is game or menu, not '$scene'" >&2
    exit 2
    ;;
esac
# Start-up (the art, the fonts, the board's first drawing) is left out of the figures.
warmup=8
for tool in Xvfb xdotool; do
  if ! command -v "$tool" > /dev/null; then
    echo "idle_cpu: $tool is not installed" >&2
    exit 77
  fi
done
for binary in "$build/vornisk" "$build/bench/bench_sdl_idle_frame"; do
  if [ ! -x "$binary" ]; then
    echo "idle_cpu: $binary is not built" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
xvfb=""
game=""
bare=""
stop() {
  [ -n "$game" ] && kill "$game" 2> /dev/null && wait "$game" 2> /dev/null
  [ -n "$bare" ] && kill "$bare" 2> /dev/null && wait "$bare" 2> /dev/null
  game=""
  bare=""
}
cleanup() {
  stop
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A game in progress to resume: the first game's script opens a region and quits, which saves.
# The main menu needs none: a data directory without a saved game starts there.
mkdir -p "$work/saved"
if [ "$scene" = game ]; then
  # Run in the scratch folder: the script's dumps land beside it, not where the caller stands.
  if ! (cd "$work" && "$build/vornisk" --headless --seed 7 --window 1366x768 --data-dir "$work/saved" \
    --script "$here/tests/scripts/first_game.txt" > "$work/first_game.log" 2>&1) ||
    [ ! -f "$work/saved/game.json" ]; then
    echo "idle_cpu: no game in progress was saved: $(cat "$work/first_game.log")" >&2
    exit 1
  fi
fi

# shellcheck source=scripts/private_xvfb.sh
. "$here/scripts/private_xvfb.sh"
start_private_xvfb "$work" idle_cpu

ticks="$(getconf CLK_TCK)"
# User and system CPU of the whole process, in clock ticks (fields 14 and 15; the name in
# parentheses may hold spaces, so the fields are counted after its closing parenthesis).
cpu_ticks() {
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

# One round: the game (with the environment given) and the bare program, the same seconds.
round() {
  local label="$1"
  shift
  rm -rf "$work/data"
  cp -r "$work/saved" "$work/data"
  env "$@" "$build/vornisk" --data-dir "$work/data" --seed 7 --window 1366x768 > "$work/game.log" 2>&1 &
  game=$!
  "$build/bench/bench_sdl_idle_frame" --bare-window $((warmup + seconds + 5)) > "$work/bare.log" 2>&1 &
  bare=$!
  if [ -z "$(timeout 30 xdotool search --sync --pid "$game" --name '^Vornisk$' | head -n 1)" ]; then
    echo "idle_cpu: no game window: $(cat "$work/game.log")" >&2
    exit 1
  fi
  if [ -z "$(timeout 30 xdotool search --sync --pid "$bare" --name 'bare copy' | head -n 1)" ]; then
    echo "idle_cpu: no bare window: $(cat "$work/bare.log")" >&2
    exit 1
  fi
  sleep "$warmup"
  local game0 bare0 game1 bare1
  game0="$(cpu_ticks "$game")"
  bare0="$(cpu_ticks "$bare")"
  sleep "$seconds"
  game1="$(cpu_ticks "$game")"
  bare1="$(cpu_ticks "$bare")"
  stop
  awk -v label="$label" -v g=$((game1 - game0)) -v b=$((bare1 - bare0)) -v t="$ticks" -v s="$seconds" 'BEGIN {
    printf "%s game %.2f s, bare %.2f s of CPU in %d s, ratio %.2f, the game %.1f %% of one core\n",
      label, g / t, b / t, s, (b > 0 ? g / b : 0), 100 * g / t / s
  }'
}

round "every frame presented:" VORNISK_PRESENT_EVERY_FRAME=1
round "as the game runs:     " VORNISK_PRESENT_EVERY_FRAME=0
