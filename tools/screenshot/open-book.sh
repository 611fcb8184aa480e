#!/usr/bin/env bash
# open-book.sh EXECUTABLE OUT.png: the window's picture of the open book (credits and contents), as a
# reader first sees it after a click on the cover; taken on a display of its own (the window tests'
# Xvfb with openbox), with storage of its own, for the installed metadata's screenshot.
set -uo pipefail
SHELL_BIN=$1
OUT=$2
. "$(dirname "$0")/../../e2e/window/window-lib.sh"

start_display
start_shell
find_window
wait_page_loaded 1
open_book || fail "the book did not open on a click on its cover"
mkdir -p "$(dirname "$OUT")"
cp "$WORK/open.png" "$OUT.partial" && mv "$OUT.partial" "$OUT" || fail "cannot write $OUT"
close_window
