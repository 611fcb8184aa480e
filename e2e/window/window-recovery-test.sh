#!/usr/bin/env bash
# Window test of the web view's helper processes ending under the page. The web process killed (as a
# crash does), twice: the page is loaded again each time and the cover says that the game in progress
# was lost and the saved games are kept. The network process killed about the moment of a save's Save
# button (just before it, or within 0.3 s after it), in each of NETWORK_TRIES runs: the page does not
# stay waiting; the save is kept ("Ok."), or the dialog comes back to say it was not, or (a page left
# waiting on the storage that died) the page is loaded again and the cover says that the game in
# progress was lost.
set -uo pipefail
SHELL_BIN=$1
NETWORK_TRIES=${NETWORK_TRIES:-6}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"

# The shell's helper process whose name begins with $1 (the kernel keeps 15 letters of a name).
helper() {
  local pid
  for pid in $(pgrep -P "$SHELL_PID"); do
    case $(cat "/proc/$pid/comm" 2>/dev/null) in "$1"*) echo "$pid"; return 0 ;; esac
  done
  return 1
}
notice_pixels() {
  screenshot "$WORK/cover.png"
  colours "$WORK/cover.png" 0 100 440 450 | value leather
}
said() { grep -qF -- "$1" "$WORK/shell.log" || fail "standard error does not say: $1"; }

start_display
start_shell
find_window
wait_page_loaded 1
open_book || fail "a click on the cover did not open the book"
for kill in 1 2; do
  web=$(helper WebKitWebProces) || fail "no web process of the window was found"
  kill -KILL "$web"
  wait_page_loaded $((kill + 1))
  notice=0
  for _ in $(seq 30); do
    notice=$(notice_pixels)
    [ "$notice" -gt 200 ] && break
    sleep 0.5
  done
  [ -n "${SHOTS:-}" ] && cp "$WORK/cover.png" "$SHOTS/cover-after-crash-$kill.png"
  [ "$notice" -gt 200 ] || fail "after the web process was killed ($kill) the cover shows no notice"
  echo "web process killed ($kill): the page was loaded again, with $notice pixels of the notice"
done
said "vellamore: the page's web process ended (it stopped unexpectedly); the page is opened again"
said "console.log: [VEA] Storage notice: The game's page was opened again because it stopped unexpectedly. Your saved games are kept, but the game in progress since it was last saved is lost."
close_window

answered() { grep -cE '\[VEA\] (Saved |Save not kept: |Save refused: )|\[VEA\] Storage notice: The game.s page was opened again because its storage stopped' "$WORK/shell.log"; }
for try in $(seq "$NETWORK_TRIES"); do
  loaded=$(grep -c 'page loaded: title "Vellamore"' "$WORK/shell.log")
  start_shell
  find_window
  wait_page_loaded $((loaded + 1))
  open_book || fail "a click on the cover did not open the book (try $try)"
  to_command_line
  xdotool type --delay 40 save
  xdotool key Return
  sleep 3
  xdotool mousemove --window "$WINDOW" 220 144 click 1
  sleep 0.5
  xdotool type --delay 40 "Net$try"
  before=$(answered)
  network=$(helper WebKitNetworkPr) || fail "no network process of the window was found (try $try)"
  # Every other try the process ends just before the click, while the page's first storage calls of the
  # save are on their way; else at a moment of the first 0.3 s after it.
  if [ $((try % 2)) -eq 1 ]; then
    kill -KILL "$network"
    sleep "0.0$((RANDOM % 10))"
    xdotool mousemove --window "$WINDOW" 735 563 click 1
  else
    xdotool mousemove --window "$WINDOW" 735 563 click 1
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
    kill -KILL "$network"
  fi
  # The shell looks for a save on its disk for 4 s, the page waits 10 s for its answer.
  for _ in $(seq 40); do
    [ "$(answered)" -gt "$before" ] && break
    sleep 0.5
  done
  [ "$(answered)" -gt "$before" ] || fail "20 s after the network process was killed during a save the page has not answered it (try $try)"
  echo "network process killed during a save (try $try): $(grep -E '\[VEA\] (Saved |Save not kept: |Save refused: |Storage notice: )' "$WORK/shell.log" | tail -1 | sed 's/.*\[VEA\] //')"
  close_window
done
echo "window recovery test passed"
