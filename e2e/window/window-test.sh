#!/usr/bin/env bash
# Window test: the real executable under Xvfb with a window manager. The window is titled "Vellamore",
# 900 x 650 with the default icon, its page has loaded (its title is "Vellamore"), and closing it ends
# the process with 0.
set -uo pipefail
SHELL_BIN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/window-lib.sh"

start_display
start_shell
find_window
echo "window $WINDOW: $(xdotool getwindowname "$WINDOW")"

geometry=$(xdotool getwindowgeometry "$WINDOW" | sed -n 's/.*Geometry: //p')
echo "geometry $geometry"
[ "$geometry" = "900x650" ] || fail "window is $geometry, not 900x650"

# The window's icon: 16 x 16, 204 opaque teal (0xff008080) and 52 white pixels.
icon=$(xprop -id "$WINDOW" -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^[^=]*= //' | tr -d ' ' | tr ',' '\n')
[ "$(echo "$icon" | head -2 | tr '\n' ' ')" = "16 16 " ] || fail "the window icon is not 16 x 16"
teal=$(echo "$icon" | tail -n +3 | grep -cx 4278222976)
white=$(echo "$icon" | tail -n +3 | grep -cx 4294967295)
[ "$teal" -eq 204 ] && [ "$white" -eq 52 ] || fail "the window icon has $teal teal and $white white pixels"
echo "icon 16x16: $teal teal, $white white"

wait_page_loaded 1
echo "page loaded with the title Vellamore"

close_window
echo "closed: exit code 0"
echo "window test passed"
