#!/usr/bin/env bash
# Window test of links and the console: the shell with the probe page (e2e/window/probe-page) under Xvfb.
# A web address the reader opens goes to the desktop's handler for it (here a script that records it)
# and no second window appears; one the page's script asks for by itself opens nothing; script, file and own-origin addresses open nothing and the view stays on its
# page; the page's console lines and its uncaught error reach the shell's standard error.
set -uo pipefail
SHELL_BIN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"

start_display
record_browser
start_shell
find_window
[ "$(shell_windows)" -eq 1 ] || fail "the shell shows $(shell_windows) windows at the start"

# The page's console on standard error: a log line, an error line with an object, an uncaught error.
wait_line() {
  for _ in $(seq 50); do grep -qF -- "$1" "$WORK/shell.log" && return 0; sleep 0.1; done
  fail "no line \"$1\" on the shell's standard error"
}
wait_line "console.log: [probe] page started"
sleep 0.5
wait_line 'console.error: [probe] an error line {"code":7}'
wait_line "console.error: uncaught Error: [probe] thrown and not caught"
echo "the page's console lines are on standard error"
wait_line "console.log: [probe] a slash in the query: the host page"
echo "an address with a \"/\" in its query is answered with the host page"
wait_line "refused to open https://example.org/frame-by-script"
wait_line "refused to open https://example.org/location-by-timer"
echo "web addresses that no reader asked for were refused"

# click NAME N: clicks the n-th block (0-based) and waits for the page's line after it.
click() {
  xdotool mousemove --window "$WINDOW" $((100 + 180 * $2)) 100 click 1
  wait_line "console.log: [probe] after $1: vellamore://app/"
  sleep 0.5
  [ "$(shell_windows)" -eq 1 ] || fail "after the $1 link the shell shows $(shell_windows) windows"
}
click https 0
click http 1
expected=$'https://example.org/vellamore/\nhttp://example.org/plain'
for _ in $(seq 30); do [ "$(cat "$WORK/opened")" = "$expected" ] && break; sleep 0.1; done
[ "$(cat "$WORK/opened")" = "$expected" ] || fail "the handler was given: $(cat "$WORK/opened" | tr '\n' ' ')"
echo "web addresses went to the desktop's handler, no second window"

click javascript 2
click file 3
click own 4
sleep 1
[ "$(cat "$WORK/opened")" = "$expected" ] || fail "the handler was given more: $(cat "$WORK/opened" | tr '\n' ' ')"
[ "$(shell_windows)" -eq 1 ] || fail "a second window opened"
grep -q "refused to open javascript:" "$WORK/shell.log" || fail "the script address was not refused"
grep -q "refused to open file:///etc/hostname" "$WORK/shell.log" || fail "the file address was not refused"
grep -q "refused to open vellamore://app/index.html" "$WORK/shell.log" || fail "the second view was not refused"
echo "script, file and own-origin addresses opened nothing and the view stayed on its page"

close_window
echo "window links test passed"
