# Sourced by the scripts that open real windows: start_private_xvfb WORK NAME starts an Xvfb of
# its own on a free display number (told by Xvfb itself through -displayfd), sets xvfb to its
# process and exports DISPLAY; when it does not come up it says so and exits with 77.
start_private_xvfb() {
  local work="$1" name="$2" display=""
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3> "$work/display" > "$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    display="$(cat "$work/display" 2> /dev/null)"
    [ -n "$display" ] && break
    sleep 0.1
  done
  if [ -z "$display" ]; then
    echo "$name: Xvfb did not start: $(cat "$work/xvfb.log")" >&2
    exit 77
  fi
  export DISPLAY=":$display"
}
