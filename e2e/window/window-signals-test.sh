#!/usr/bin/env bash
# Window test of the ending signals: SIGTERM, SIGINT and SIGHUP close the window as its close button
# does: the process ends with 0, and the web view's helper processes have ended with it.
set -uo pipefail
SHELL_BIN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"

# The processes below the shell (the web view's helpers and whatever starts them), every generation.
descendants() {
  local pid
  for pid in $(pgrep -P "$1"); do
    echo "$pid"
    descendants "$pid"
  done
}

start_display
run=0
for signal in TERM INT HUP; do
  run=$((run + 1))
  start_shell
  find_window
  wait_page_loaded "$run"
  helpers=$(descendants "$SHELL_PID")
  [ -n "$helpers" ] || fail "no helper processes of the web view were found"
  kill -s "$signal" "$SHELL_PID"
  for _ in $(seq 100); do kill -0 "$SHELL_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$SHELL_PID" 2>/dev/null && fail "the shell is still running 10 s after SIG$signal"
  wait "$SHELL_PID"
  code=$?
  SHELL_PID=
  [ "$code" -eq 0 ] || fail "exit code $code after SIG$signal"
  left=
  for pid in $helpers; do kill -0 "$pid" 2>/dev/null && left="$left $pid($(cat /proc/$pid/comm 2>/dev/null))"; done
  [ -z "$left" ] || fail "after SIG$signal helper processes are still running:$left"
  echo "SIG$signal: exit code 0, $(echo $helpers | wc -w) helper processes ended with the shell"
done
echo "window signals test passed"
