#!/usr/bin/env bash
# Window test: the real executable under Xvfb with a window manager. The window is titled "Vellamore",
# 900 x 650 with the default icon, its page has loaded (its title is "Vellamore"), and closing it ends
# the process with 0.
set -uo pipefail
SHELL_BIN=$1
WORK=$(mktemp -d)
PIDS=()
SHELL_PID=
cleanup() {
  [ -n "$SHELL_PID" ] && kill "$SHELL_PID" 2>/dev/null
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "window test FAILED: $*"; [ -f "$WORK/shell.log" ] && sed 's/^/  shell: /' "$WORK/shell.log"; exit 1; }

# A display of our own (Xvfb picks the number), then openbox so the window can be closed as a user would.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
[ -s "$WORK/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$WORK/display")
openbox >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
sleep 1

# Local storage goes to the user's data folder: keep this run's apart.
export XDG_DATA_HOME=$WORK/data XDG_CACHE_HOME=$WORK/cache XDG_CONFIG_HOME=$WORK/config
export G_MESSAGES_DEBUG=vellamore
"$SHELL_BIN" >"$WORK/shell.log" 2>&1 &
SHELL_PID=$!

window=
for _ in $(seq 150); do
  # The search ignores case, and GTK's hidden leader window is named after the program: take the
  # visible window whose title is exactly "Vellamore".
  for candidate in $(xdotool search --onlyvisible --name '^Vellamore$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$candidate")" = Vellamore ] && window=$candidate
  done
  [ -n "$window" ] && break
  kill -0 "$SHELL_PID" 2>/dev/null || fail "the shell exited before its window appeared"
  sleep 0.2
done
[ -n "$window" ] || fail "no window titled Vellamore"
echo "window $window: $(xdotool getwindowname "$window")"

geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "geometry $geometry"
[ "$geometry" = "900x650" ] || fail "window is $geometry, not 900x650"

# The window's icon: 16 x 16, 204 opaque teal (0xff008080) and 52 white pixels.
icon=$(xprop -id "$window" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n')
[ "$(echo "$icon" | head -2 | tr '\n' ' ')" = "16 16 " ] || fail "the window icon is not 16 x 16"
teal=$(echo "$icon" | tail -n +3 | grep -cx 4278222976)
white=$(echo "$icon" | tail -n +3 | grep -cx 4294967295)
[ "$teal" -eq 204 ] && [ "$white" -eq 52 ] || fail "the window icon has $teal teal and $white white pixels"
echo "icon 16x16: $teal teal, $white white"

for _ in $(seq 150); do
  grep -q 'page loaded: title "Vellamore"' "$WORK/shell.log" && break
  sleep 0.2
done
grep -q 'page loaded: title "Vellamore"' "$WORK/shell.log" || fail "the page did not load with the title Vellamore"
echo "page loaded with the title Vellamore"

wmctrl -c Vellamore || fail "wmctrl could not close the window"
for _ in $(seq 100); do kill -0 "$SHELL_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$SHELL_PID" 2>/dev/null && fail "the shell is still running after its window was closed"
wait "$SHELL_PID"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after closing the window"
echo "closed: exit code 0"
echo "window test passed"
