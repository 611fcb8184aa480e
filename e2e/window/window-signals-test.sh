#!/usr/bin/env bash
# Window test of the ending signals: SIGTERM, SIGINT and SIGHUP close the window as its close button
# does: the process ends with 0, and the web view's helper processes have ended with it. Then, with the
# save probe (SAVE_PROBE, the shell with a page that saves again and again as the player does), SIGTERM
# at a random moment of the saves, run after run: the window closes every time.
set -uo pipefail
SHELL_BIN=$1
SAVE_PROBE=${2:-}
RUNS_DURING_SAVES=${RUNS_DURING_SAVES:-12}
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
  ended_after "SIG$signal"
  left=
  for pid in $helpers; do kill -0 "$pid" 2>/dev/null && left="$left $pid($(cat /proc/$pid/comm 2>/dev/null))"; done
  [ -z "$left" ] || fail "after SIG$signal helper processes are still running:$left"
  echo "SIG$signal: exit code 0, $(echo $helpers | wc -w) helper processes ended with the shell"
done
[ -n "$SAVE_PROBE" ] || { echo "window signals test passed"; exit 0; }
SHELL_BIN=$SAVE_PROBE
: >"$WORK/shell.log"
for run in $(seq "$RUNS_DURING_SAVES"); do
  before=$(grep -c 'served vellamore://app/.shell/storage-state' "$WORK/shell.log")
  start_shell
  # A few saves in, then the signal somewhere between one storage check and the next save's.
  for _ in $(seq 200); do
    [ "$(grep -c 'served vellamore://app/.shell/storage-state' "$WORK/shell.log")" -ge $((before + 1 + run % 3)) ] && break
    sleep 0.01
  done
  sleep "0.$(printf '%03d' $((RANDOM % 400)))"
  kill -s TERM "$SHELL_PID"
  ended_after "SIGTERM during a save (run $run)"
done
saves=$(grep -c 'console.log: \[probe\] save [0-9]*: stored' "$WORK/shell.log")
[ "$saves" -gt 0 ] || fail "the save probe stored nothing"
echo "SIGTERM during saves: the window closed in each of $RUNS_DURING_SAVES runs ($saves saves confirmed between them)"
echo "window signals test passed"
