# Shared by the window tests (sourced): a display of our own under Xvfb with openbox, the shell started
# and found as a user sees it, screenshots, and the clean-up of every process the test started and of
# its fresh folder WORK, at the exit. Needs: SHELL_BIN set by the caller.
WINDOW_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PIDS=()
SHELL_PID=
cleanup() {
  [ -n "$SHELL_PID" ] && kill "$SHELL_PID" 2>/dev/null
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
WORK=$(mktemp -d)
trap cleanup EXIT
fail() { echo "window test FAILED: $*"; [ -f "$WORK/shell.log" ] && sed 's/^/  shell: /' "$WORK/shell.log"; exit 1; }

# Xvfb picks the display number; openbox lets the window be closed as a user closes it.
start_display() {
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
}

# SHELL_AS, when set, is a command prefix the shell runs under (another user, for one).
start_shell() {
  ${SHELL_AS:-} "$SHELL_BIN" >>"$WORK/shell.log" 2>&1 &
  SHELL_PID=$!
}

# Sets WINDOW to the visible window titled exactly "Vellamore" (GTK's hidden leader window is named
# after the program, and the search ignores case).
find_window() {
  WINDOW=
  for _ in $(seq 150); do
    for candidate in $(xdotool search --onlyvisible --name '^Vellamore$' 2>/dev/null); do
      [ "$(xdotool getwindowname "$candidate")" = Vellamore ] && WINDOW=$candidate
    done
    [ -n "$WINDOW" ] && return 0
    kill -0 "$SHELL_PID" 2>/dev/null || fail "the shell exited before its window appeared"
    sleep 0.2
  done
  fail "no window titled Vellamore"
}

# Waits for the n-th "page loaded" line of the shell (n = 1 for the first run).
wait_page_loaded() {
  local n=${1:-1}
  for _ in $(seq 150); do
    [ "$(grep -c 'page loaded: title "Vellamore"' "$WORK/shell.log")" -ge "$n" ] && return 0
    sleep 0.2
  done
  fail "the page did not load with the title Vellamore"
}

# Waits up to 10 s for the shell to end after what $1 names, and checks that it ends with 0.
ended_after() {
  for _ in $(seq 100); do kill -0 "$SHELL_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$SHELL_PID" 2>/dev/null && fail "the shell is still running 10 s after $1"
  wait "$SHELL_PID"
  local code=$?
  SHELL_PID=
  [ "$code" -eq 0 ] || fail "exit code $code after $1"
}

# Closes the window as a user does and checks that the process ends with 0.
close_window() {
  wmctrl -c Vellamore || fail "wmctrl could not close the window"
  ended_after "its window was closed"
}

# colours FILE [X Y W H]: the colour census of a screenshot (or of a part of it), a "name=count" line
# each; `value NAME` reads one count from it.
colours() { python3 "$WINDOW_LIB/screen_colours.py" "$@"; }
value() { sed -n "s/^$1=//p"; }

# wait_cover FILE: waits up to a minute for the closed book's cover (its leather) in the window; leaves
# the last screenshot in FILE and its colour census in COVER_CENSUS. Returns 1 when no cover came.
wait_cover() {
  for _ in $(seq 120); do
    screenshot "$1"
    COVER_CENSUS=$(colours "$1")
    [ "$(value leather <<<"$COVER_CENSUS")" -gt 40000 ] && return 0
    sleep 0.5
  done
  return 1
}

# Clicks the cover until the book lies open: its left half no longer hidden in white, no leather on
# the right (the cover is ready once the story has started, so a reader who clicks too early clicks
# again). Leaves the last screenshot in $WORK/open.png and its counts in OPEN_WHITE and OPEN_LEATHER.
open_book() {
  for _ in $(seq 30); do
    xdotool mousemove --window "$WINDOW" 620 300 click 1
    sleep 1
    screenshot "$WORK/open.png"
    book_is_open "$WORK/open.png" && return 0
  done
  return 1
}

# book_is_open FILE: whether the screenshot FILE shows the book open, its counts in OPEN_WHITE and
# OPEN_LEATHER.
book_is_open() {
  OPEN_WHITE=$(colours "$1" 60 100 340 400 | value white)
  OPEN_LEATHER=$(colours "$1" 500 100 340 400 | value leather)
  [ "$OPEN_WHITE" -lt 10000 ] && [ "$OPEN_LEATHER" -lt 1000 ]
}

# From the open book to the story page's command line: the contents page's "Start a New Game", the
# opening's "<More>" prompts passed with the space bar, one page on, and a click on the command line.
to_command_line() {
  xdotool mousemove --window "$WINDOW" 666 235 click 1
  sleep 4
  for _ in 1 2 3 4 5 6; do xdotool key space; sleep 0.7; done
  xdotool key Next
  sleep 1.5
  xdotool mousemove --window "$WINDOW" 80 216 click 1
  sleep 0.5
}

# screenshot FILE: the window's contents as PNG.
screenshot() {
  import -window "$WINDOW" "$1" 2>>"$WORK/import.log" || fail "no screenshot of the window"
}

# Makes a script that records each address it is given the desktop's default handler of http and https
# addresses (a .desktop file and mimeapps.list under this run's XDG folders); the addresses go to
# $WORK/opened, one a line. Call after start_display.
record_browser() {
  mkdir -p "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
  printf '#!/bin/sh\necho "$1" >>"%s/opened"\n' "$WORK" >"$WORK/record-browser"
  chmod +x "$WORK/record-browser"
  printf '[Desktop Entry]\nType=Application\nName=Recording browser\nExec=%s/record-browser %%u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n' \
    "$WORK" >"$XDG_DATA_HOME/applications/record-browser.desktop"
  printf '[Default Applications]\nx-scheme-handler/http=record-browser.desktop\nx-scheme-handler/https=record-browser.desktop\n' \
    >"$XDG_CONFIG_HOME/mimeapps.list"
  : >"$WORK/opened"
}

# The number of visible windows of the shell.
shell_windows() { xdotool search --onlyvisible --pid "$SHELL_PID" 2>/dev/null | wc -l; }
