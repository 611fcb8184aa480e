#!/usr/bin/env bash
# Window test of the game: the real executable under Xvfb shows the book's cover (a screenshot that is
# not blank and holds the cover's colours) and its console lines on standard error, a click on the cover
# opens the book, an art link of the story opens in the desktop's browser (a recording script here), and
# what the page wrote to local storage is there again after the executable is restarted.
set -uo pipefail
SHELL_BIN=$1
ARTEFACTS=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"
keep() { [ -n "$ARTEFACTS" ] && mkdir -p "$ARTEFACTS" && cp "$1" "$ARTEFACTS/$2"; }

start_display
record_browser
start_shell
find_window
wait_page_loaded 1

# The cover: wait until the screenshot shows the leather of the closed book.
cover=
wait_cover "$WORK/cover.png" && cover=yes
census=$COVER_CENSUS
keep "$WORK/cover.png" window-cover.png
echo "cover: $(echo "$census" | tr '\n' ' ')"
[ -n "$cover" ] || fail "no cover on screen (too few of its leather pixels)"
# What the page writes to its console reaches the shell's standard error.
grep -qF "console.log: [VEA] Page_Loaded: LoadStory complete." "$WORK/shell.log" ||
  fail "the page's start-up line is not on the shell's standard error"
echo "the page's console lines are on the shell's standard error"
[ "$(echo "$census" | value distinct)" -gt 50 ] || fail "the screenshot is blank"
[ "$(echo "$census" | value gold)" -gt 500 ] || fail "the cover's gold is missing"

# While the book is closed its left half is hidden in white and the cover's leather fills the right
# half; open, both halves show the pages (open_book).
[ "$(colours "$WORK/cover.png" 60 100 340 400 | value white)" -gt 130000 ] || fail "the left half is not hidden by the cover"

# A click on the cover picture.
opened=
open_book && opened=yes
keep "$WORK/open.png" window-open-book.png
[ -n "$opened" ] || fail "a click on the cover did not open the book ($OPEN_WHITE white pixels on the left, $OPEN_LEATHER leather on the right)"
echo "the book opened on a click ($OPEN_WHITE white pixels on the left, $OPEN_LEATHER leather on the right)"

# An art link: "credits" on the story page shows the edition's link; a click hands its address to the
# desktop's handler (a recording script) and opens no window.
to_command_line
xdotool type --delay 40 credits
xdotool key Return
# The link's line is taken from the page at 900x650; it moves with the line heights of the fonts above
# it, so the neighbouring lines are tried too (a press on plain text does nothing; presses stay further
# apart than a double click, which would turn the page).
for _ in $(seq 10); do
  sleep 1.5
  for y in 273 264 282; do
    xdotool mousemove --window "$WINDOW" 124 "$y" click 1
    sleep 0.8
    [ -s "$WORK/opened" ] && break 2
  done
  xdotool key space # a "<More>" prompt still in the way
done
screenshot "$WORK/link.png"
keep "$WORK/link.png" window-art-link.png
[ "$(cat "$WORK/opened")" = "https://example.org/vellamore/" ] ||
  fail "the art link's address did not reach the desktop's handler (it got: $(tr '\n' ' ' <"$WORK/opened"))"
[ "$(shell_windows)" -eq 1 ] || fail "the art link opened a window"
[ "$(colours "$WORK/link.png" | value distinct)" -gt 50 ] || fail "the window is blank after the art link"
echo "the art link's address went to the desktop's handler; no window opened"
close_window
echo "closed: exit code 0"

# What the page stored: the preference file with the page colour written at the first start.
db=$(python3 "$HERE/local_storage.py" find "$WORK/data/vellamore") || fail "no local storage was written"
stored=$(python3 "$HERE/local_storage.py" get "$db" VEA_VellamoreSettings) || fail "no preference file stored"
echo "stored preferences: $stored"
case "$stored" in *PageBgColor=*) ;; *) fail "the page colour was not stored" ;; esac

# Second run: the stored page colour, turned green here, paints the pages once the book is open.
python3 "$HERE/local_storage.py" set "$db" VEA_VellamoreSettings \
  "$(echo "$stored" | sed 's/PageBgColor=[^#]*#/PageBgColor=\&23;FF20C020#/')" || fail "could not mark the stored colour"
start_shell
find_window
wait_page_loaded 2
green=0
for _ in $(seq 60); do
  xdotool mousemove --window "$WINDOW" 620 300 click 1
  sleep 1
  screenshot "$WORK/again.png"
  green=$(colours "$WORK/again.png" | value green)
  [ "$green" -gt 50000 ] && break
done
keep "$WORK/again.png" window-restarted.png
[ "$green" -gt 50000 ] || fail "after the restart the pages do not show the stored colour ($green green pixels)"
echo "after the restart the pages show the stored colour ($green green pixels)"
close_window
echo "window game test passed"
