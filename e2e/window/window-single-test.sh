#!/usr/bin/env bash
# Window test of one window per data folder. With a session bus: a second start on the same data folder
# brings the running window to the front and ends with 0, without a window of its own; a start on
# another data folder opens its own. Without a session bus (as these tests run by default): two starts
# at the same moment, PAIRS times, both open, and one of them only reads the saved games because the
# other keeps them; no start fails to keep or back up the store.
set -uo pipefail
SHELL_BIN=$1
PAIRS=${PAIRS:-5}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"

vellamore_windows() { xdotool search --onlyvisible --name '^Vellamore$' 2>/dev/null | wc -l; }
# Waits up to 20 s for process $1 to end, and fails unless it ends with 0.
ends_with_0() {
  for _ in $(seq 200); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$1" 2>/dev/null && fail "$2 is still running after 20 s"
  wait "$1"
  local code=$?
  [ "$code" -eq 0 ] || fail "$2 ended with $code"
}

start_display
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$WORK/run
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Without a bus: starts in pairs.
for pair in $(seq "$PAIRS"); do
  : >"$WORK/a.log"
  : >"$WORK/b.log"
  G_MESSAGES_DEBUG=vellamore "$SHELL_BIN" >"$WORK/a.log" 2>&1 &
  first=$!
  G_MESSAGES_DEBUG=vellamore "$SHELL_BIN" >"$WORK/b.log" 2>&1 &
  second=$!
  for _ in $(seq 300); do
    loaded=$(($(grep -c 'page loaded: title "Vellamore"' "$WORK/a.log") + $(grep -c 'page loaded: title "Vellamore"' "$WORK/b.log")))
    [ "$loaded" -ge 2 ] && break
    sleep 0.1
  done
  cat "$WORK/a.log" "$WORK/b.log" >>"$WORK/shell.log"
  [ "$(vellamore_windows)" -eq 2 ] || fail "pair $pair: $(vellamore_windows) windows, not one for each start"
  reading=$(grep -l 'the saved games are in use by another Vellamore window' "$WORK/a.log" "$WORK/b.log" | wc -l)
  [ "$reading" -eq 1 ] || fail "pair $pair: $reading of the two starts read a copy of the store, not one"
  grep -hE 'disk I/O error|readonly database|no backup of|cannot be kept' "$WORK/a.log" "$WORK/b.log" &&
    fail "pair $pair: a start could not keep the store"
  wmctrl -c Vellamore
  wmctrl -c Vellamore
  ends_with_0 "$first" "the first start of pair $pair"
  ends_with_0 "$second" "the second start of pair $pair"
  echo "pair $pair: both windows opened, one kept the saved games and the other read them"
done

# With a bus.
exec 4>"$WORK/bus"
dbus-daemon --session --nofork --nopidfile --print-address=4 >"$WORK/bus.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 50); do [ -s "$WORK/bus" ] && break; sleep 0.1; done
[ -s "$WORK/bus" ] || fail "no session bus started"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus")
: >"$WORK/shell.log"
start_shell
find_window
wait_page_loaded 1
first=$WINDOW
"$SHELL_BIN" >"$WORK/second.log" 2>&1 &
ends_with_0 $! "the second start on the same data folder"
cat "$WORK/second.log" >>"$WORK/shell.log"
grep -qF "is open already; it is brought to the front" "$WORK/second.log" ||
  fail "the second start does not say that the window is open already"
for _ in $(seq 50); do grep -qF "a second start: the window is brought to the front" "$WORK/shell.log" && break; sleep 0.1; done
grep -qF "a second start: the window is brought to the front" "$WORK/shell.log" ||
  fail "the running window did not hear the second start"
[ "$(vellamore_windows)" -eq 1 ] || fail "$(vellamore_windows) windows after a second start on the same data folder"
[ "$(xdotool getactivewindow 2>/dev/null)" = "$first" ] || echo "note: the window manager did not activate the window"
echo "a second start on the same data folder brought the window to the front and ended with 0"

XDG_DATA_HOME=$WORK/other G_MESSAGES_DEBUG=vellamore "$SHELL_BIN" >"$WORK/other.log" 2>&1 &
other=$!
for _ in $(seq 150); do [ "$(vellamore_windows)" -eq 2 ] && break; sleep 0.2; done
[ "$(vellamore_windows)" -eq 2 ] || fail "a start on another data folder did not open its own window"
kill -TERM "$other"
ends_with_0 "$other" "the start on another data folder"
close_window
echo "a start on another data folder opened its own window"
echo "window single test passed"
