#!/usr/bin/env bash
# Window test of the main views as a reader walks them in the real window (WebKitGTK under Xvfb): the
# cover, the contents, the settings form, the story spread, three Page Ups after forty turns and back,
# the map and back, the manual, the save and restore dialogs. The page's DOM is out of reach here, so
# each view is checked in its screenshot: it came (its colours), a page turn changed the spread, the
# story spread is drawn the same after the turns away and back, and the manual covers nothing outside
# the right-hand page. On a failure every screenshot taken is kept in ARTEFACTS/window-views/.
set -uo pipefail
SHELL_BIN=$1
ARTEFACTS=${2:-}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"

# The screenshots of the views, kept on a failure (window-lib's fail prints the shell's log and exits).
keep_views() {
  [ -n "$ARTEFACTS" ] || return 0
  mkdir -p "$ARTEFACTS/window-views" && cp "$WORK"/view-*.png "$ARTEFACTS/window-views/" 2>/dev/null
  echo "screenshots of the views: $ARTEFACTS/window-views/"
}
view_fail() { keep_views; fail "$@"; }

# The number of pixels that differ between two screenshots (or the same rectangle W H X Y of both).
differ() {
  local a=$1 b=$2
  if [ $# -ge 6 ]; then
    convert "$1" -crop "$3x$4+$5+$6" +repage "$WORK/crop-a.png" && a=$WORK/crop-a.png
    convert "$2" -crop "$3x$4+$5+$6" +repage "$WORK/crop-b.png" && b=$WORK/crop-b.png
  fi
  compare -metric AE -fuzz 4% "$a" "$b" null: 2>&1 | awk '{ printf "%d\n", $1 }'
}

# The same between two screenshots of the book, its corners left out: a page that can turn curls its
# corner now and then, as a hint to the reader.
differ_book() { differ "$1" "$2" 760 650 70 0; }

# settle NAME: waits until the window's picture stops changing (two screenshots in a row alike but for
# the caret's blink and the corners' curl), up to a minute, and leaves it in $WORK/view-NAME.png.
settle() {
  local file=$WORK/view-$1.png previous=$WORK/settle-previous.png
  screenshot "$previous"
  for _ in $(seq 100); do
    sleep 0.3
    screenshot "$file"
    [ "$(differ_book "$previous" "$file")" -lt 40 ] && return 0
    cp "$file" "$previous"
  done
  view_fail "the window did not come to rest on $1"
}

# footer_middle FILE LEFT: the middle (x) of the dark ink in the footer line of the page whose left edge
# is at LEFT (413 px wide), the flip markers in its corners left out; "none" when there is none.
footer_middle() {
  convert "$1" -crop "320x16+$(($2 + 45))+588" +repage -colorspace gray -threshold 45% -negate -trim \
    -format '%w %X' info:- 2>/dev/null | awk -v left="$(($2 + 45))" '$1 > 1 { printf "%d\n", left + $2 + $1 / 2; exit }
    END { if (NR == 0 || $1 <= 1) print "none" }'
}

# footers_centred FILE WHAT: both footers' numbers centred under their pages (the footer line's box
# starts 10 px left of its page, so its middle is 5 px left of the page's: 238 and 650).
footers_centred() {
  local left right
  left=$(footer_middle "$1" 37)
  right=$(footer_middle "$1" 449)
  [ "$left" != none ] && [ "$right" != none ] && [ $((left - 238)) -le 8 ] && [ $((238 - left)) -le 8 ] &&
    [ $((right - 650)) -le 8 ] && [ $((650 - right)) -le 8 ] ||
    view_fail "$2: the footers' numbers are not centred under their pages (their middles: $left and $right)"
}

type_command() {
  xdotool type --delay 40 "$1"
  xdotool key Return
}

start_display
start_shell
find_window
wait_page_loaded 1

# The cover: the leather of the closed book.
for _ in $(seq 120); do
  screenshot "$WORK/view-cover.png"
  [ "$(colours "$WORK/view-cover.png" | value leather)" -gt 40000 ] && break
  sleep 0.5
done
[ "$(colours "$WORK/view-cover.png" | value leather)" -gt 40000 ] || view_fail "no cover on screen"
echo "the cover"

open_book || view_fail "a click on the cover did not open the book"
settle contents
echo "the contents"

# The settings form ("Settings" on the contents page) over the book; its Cancel closes it.
xdotool mousemove --window "$WINDOW" 666 430 click 1
settle settings
[ "$(colours "$WORK/view-settings.png" | value dialog)" -gt 5000 ] || view_fail "no settings form on screen"
xdotool mousemove --window "$WINDOW" 166 585 click 1
settle contents-again
[ "$(differ_book "$WORK/view-contents.png" "$WORK/view-contents-again.png")" -lt 200 ] ||
  view_fail "the contents page is not drawn as before the settings form"
echo "the settings form"

# The story spread, then forty turns.
to_command_line
settle story
# Four commands typed ahead at a time, as a quick reader types (the page keeps every key), then a rest.
for _ in $(seq 10); do
  for command in look 'x me' inventory wait; do type_command "$command"; done
  settle turn
done
cp "$WORK/view-turn.png" "$WORK/view-story-40.png"
echo "forty turns"

# Three Page Ups, each turning the spread, and three Page Downs back to the story spread drawn as it was.
last=$WORK/view-story-40.png
for i in 1 2 3; do
  xdotool key Prior
  settle "page-up-$i"
  [ "$(differ_book "$last" "$WORK/view-page-up-$i.png")" -gt 5000 ] || view_fail "Page Up $i did not turn the page"
  footers_centred "$WORK/view-page-up-$i.png" "Page Up $i"
  last=$WORK/view-page-up-$i.png
done
for i in 1 2 3; do
  xdotool key Next
  settle "page-down-$i"
done
# The caret may blink between the two: a few pixels differ, a moved header or footer many more.
[ "$(differ_book "$WORK/view-story-40.png" "$WORK/view-page-down-3.png")" -lt 200 ] ||
  view_fail "the story spread is not drawn as before the Page Ups"
echo "three Page Ups and back"

type_command map
settle map
[ "$(differ_book "$WORK/view-story-40.png" "$WORK/view-map.png")" -gt 20000 ] || view_fail "no map pages on screen"
xdotool key Prior
settle after-map
# The story's left page has the echo of "map" now; the right page's header is drawn as before.
[ "$(differ "$WORK/view-story-40.png" "$WORK/view-after-map.png" 413 40 449 36)" -lt 20 ] ||
  view_fail "the right page's header is not drawn as before the map"
echo "the map and back"

# The manual lies over the right-hand page (449..862 x 36..619): right of it and below it nothing changes.
type_command help
settle manual
[ "$(differ "$WORK/view-after-map.png" "$WORK/view-manual.png" 380 330 449 36)" -gt 5000 ] ||
  view_fail "no manual on the right-hand page"
[ "$(differ "$WORK/view-after-map.png" "$WORK/view-manual.png" 38 650 862 0)" -lt 20 ] ||
  view_fail "the manual covers the book's edge right of the right-hand page"
[ "$(differ "$WORK/view-after-map.png" "$WORK/view-manual.png" 451 31 449 619)" -lt 20 ] ||
  view_fail "the manual covers the book's edge below the right-hand page"
xdotool mousemove --window "$WINDOW" 655 257 click 1
settle manual-closed
echo "the manual"

# Each dialog by its command, closed by its Cancel button (at x, on the dialog's button row).
for dialog in save:614 restore:738; do
  name=${dialog%:*}
  type_command "$name"
  settle "$name"
  [ "$(colours "$WORK/view-$name.png" | value dialog)" -gt 5000 ] || view_fail "no $name dialog on screen"
  xdotool mousemove --window "$WINDOW" "${dialog#*:}" 563 click 1
  settle "$name-closed"
  [ "$(colours "$WORK/view-$name-closed.png" | value dialog)" -lt 500 ] || view_fail "the $name dialog did not close"
  echo "the $name dialog"
done

close_window
echo "window views test passed"
