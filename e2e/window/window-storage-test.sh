#!/usr/bin/env bash
# Window test of the stored games on a small filesystem of its own (a tmpfs this test mounts, so it
# needs root): nine saved games in the web view's database, then one case of trouble:
#   full_disk       a game saved in a first run; then the filesystem is full
#   read_only       a game saved in a first run; then the filesystem is read-only
#   damaged_header  the database's first 25 bytes are overwritten
#   truncated       the database is cut to 8 KiB
#   sound           nothing is wrong
#   full_in_run     nothing is wrong at the start; the filesystem fills while the save dialog is open
#   unwritable      the database cannot be written by the reader's user (read-only, its log owned by
#                   root, as after a run under sudo), in a folder that user can write
#   schema          one letter of the item table's schema changed (the integrity check sees nothing),
#                   after a normal start that left a backup
#   damaged_then_normal  the header damaged after a normal start, then one more normal start
#   full_after_check  one save made; the filesystem fills just after the page has asked whether it
#                   can take the next save, which would replace the first (the same title)
#   missing         after a normal start, the store's files are gone as a kill between the two steps
#                   of an older repair left them (set aside, a half-made copy beside them)
#   dangling_link   the store is a link to a disk that is not there at the start; then the disk is back
# The real executable runs, the reader opens the book and types "save", and the window is closed.
# Afterwards the saves are still there (or, for a damaged file, kept aside whole), standard error says
# what happened, and what became of the saved games is on the cover as the reader starts. A store that
# cannot be written is still read: its saved games are listed and one restores, and the save is refused
# with the reason in the dialog instead of being answered as if it had been kept.
set -uo pipefail
SHELL_BIN=$1
CASE=$2
HERE=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: the storage window test mounts a small filesystem of its own, which needs root"
  exit 77
fi
. "$HERE/window-lib.sh"
DISK=$WORK/disk
unmount_disk() { mountpoint -q "$DISK" && umount "$DISK"; }
trap 'cleanup_shell_first' EXIT
cleanup_shell_first() {
  [ -n "$SHELL_PID" ] && kill "$SHELL_PID" 2>/dev/null && wait "$SHELL_PID" 2>/dev/null
  SHELL_PID=
  unmount_disk
  cleanup
}
storage() { python3 "$HERE/local_storage.py" "$@" 2>>"$WORK/storage.log"; }
sum() { [ -f "$1" ] && sha256sum <"$1" | cut -d' ' -f1; }
SAVES=VEA_VellamoreSaveFiles

start_display
mkdir -p "$DISK"
mount -t tmpfs -o size=24m tmpfs "$DISK" || fail "cannot mount a tmpfs at $DISK"
export XDG_DATA_HOME=$DISK/data
RUNS=0
# Whether a process (the window's web view among them) holds the store or its side files open.
store_held() { find /proc/[0-9]*/fd -lname "$DB*" 2>/dev/null | grep -q .; }
# Closes the window and waits until nothing holds the store any more: a web view process that outlives
# the window by a moment could still write it while the next step reads or damages it.
close_and_release() {
  close_window
  for _ in $(seq 100); do store_held || return 0; sleep 0.1; done
  fail "the store is still held open 10 s after the window closed"
}
# A start to the loaded page and a close, as a reader who only looks.
look_and_close() {
  start_shell
  find_window
  RUNS=$((RUNS + 1))
  wait_page_loaded "$RUNS"
  close_and_release
}
# How much of the save dialog's title bar shows, once it does (within 8 s).
dialog_pixels() {
  local pixels=0
  for _ in $(seq 8); do
    sleep 1
    screenshot "$WORK/save.png"
    pixels=$(colours "$WORK/save.png" | value dialog)
    [ "$pixels" -gt 10000 ] && break
  done
  echo "$pixels"
}
# "save" typed at the command line; DIALOG is how much of the save dialog's title bar then shows.
ask_save() {
  xdotool type --delay 40 save
  xdotool key Return
  dialog=$(dialog_pixels)
}
# A title typed into the open save dialog's title box, and its Save button.
save_as() {
  xdotool mousemove --window "$WINDOW" 220 144 click 1
  sleep 0.5
  xdotool type --delay 40 "$1"
  xdotool mousemove --window "$WINDOW" 735 563 click 1
  sleep 3
}
# How many saves the story has said are kept, in every run so far.
reported_saves() { grep -cF "[VEA] Saved " "$WORK/shell.log"; }
# A start in which the reader saves a game under the title $1, and the close once the story has said
# the save is kept (within 20 s: a busy machine may take longer than save_as waits).
save_in_a_run() {
  start_shell
  find_window
  RUNS=$((RUNS + 1))
  wait_page_loaded "$RUNS"
  open_book || fail "a click on the cover did not open the book"
  to_command_line
  local before
  before=$(reported_saves)
  ask_save
  [ "$dialog" -gt 10000 ] || fail "the save dialog of the run that saves \"$1\" did not open"
  save_as "$1"
  for _ in $(seq 40); do
    [ "$(reported_saves)" -gt "$before" ] && break
    sleep 0.5
  done
  [ "$(reported_saves)" -gt "$before" ] ||
    fail "the save of \"$1\" was not reported stored within 20 s of its Save button"
  close_and_release
}
FOLDER=$XDG_DATA_HOME/vellamore/localstorage
DB=$FOLDER/vellamore_app_0.localstorage
mkdir -p "$FOLDER"
storage saves "$DB" 9 || fail "could not make the saved games"
SAVES_BEFORE=$(storage digest "$DB" "$SAVES")
ALL_BEFORE=$(storage digest "$DB")
head -c 25 "$DB" >"$WORK/header"

case $CASE in
full_disk | read_only)
  # Where the shell may keep a copy of a store it can only read, apart from the disk in trouble.
  export XDG_RUNTIME_DIR=$WORK/run
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  # A game the story really saved; every saved game takes its state, so whichever row is pressed restores.
  save_in_a_run Kept
  # The save's state as the page logged it (its title may have been typed elsewhere on a busy machine).
  kept=$(sed -n 's/.*\[VEA\] Saved [0-9]* bytes to //p' "$WORK/shell.log" | tail -1)
  [ -n "$kept" ] || fail "the page did not log where the first run's save went"
  storage share-state "$DB" "VEA_$kept" || fail "the first run's save is not in the store: $(tail -1 "$WORK/storage.log")"
  SAVES_BEFORE=$(storage digest "$DB" "$SAVES")
  ALL_BEFORE=$(storage digest "$DB")
  ;;
esac
case $CASE in
full_disk) dd if=/dev/zero of="$DISK/filler" bs=64k 2>/dev/null; dd if=/dev/zero of="$DISK/filler2" bs=512 2>/dev/null ;;
read_only) mount -o remount,ro "$DISK" || fail "cannot make the tmpfs read-only" ;;
damaged_header) printf 'xxxxxxxxxxxxxxxxxxxxxxxxx' | dd of="$DB" conv=notrunc 2>/dev/null ;;
truncated) truncate -s 8192 "$DB" ;;
unwritable)
  # The reader is the user "nobody"; its files are its own, but the database is read-only to it.
  export XDG_CACHE_HOME=$DISK/cache XDG_CONFIG_HOME=$DISK/config HOME=$DISK/home
  mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$HOME"
  chown -R 65534:65534 "$DISK"
  chmod a+x "$WORK"
  chmod 444 "$DB"
  SHELL_AS="setpriv --reuid=65534 --regid=65534 --clear-groups"
  ;;
schema)
  look_and_close
  storage mangle "$DB" || fail "could not change the schema"
  ;;
damaged_then_normal)
  look_and_close
  storage fold "$DB" || fail "could not fold the log into the database"
  printf 'xxxxxxxxxxxxxxxxxxxxxxxxx' | dd of="$DB" conv=notrunc 2>/dev/null
  ;;
missing)
  look_and_close
  mv "$DB" "$DB.damaged-2026-01-01-000000"
  for side in -wal -shm; do [ -f "$DB$side" ] && mv "$DB$side" "$DB$side.damaged-2026-01-01-000000"; done
  cp "$DB.backup" "$DB.restored.partial"
  ;;
dangling_link)
  storage fold "$DB" || fail "could not fold the log into the database"
  mv "$DB" "$DISK/away.localstorage"
  ln -s "$DISK/absent/vellamore_app_0.localstorage" "$DB"
  ;;
sound | full_in_run | full_after_check) ;;
*) fail "no case $CASE" ;;
esac
DAMAGED_SUM=$(sum "$DB")

start_shell
find_window
RUNS=$((RUNS + 1))
wait_page_loaded "$RUNS"
# The cover, once it is up: how much of the notice's brown shows on its left half (within 15 s when
# the shell has something to tell).
notice=0
for _ in $(seq 30); do
  screenshot "$WORK/cover.png"
  leather=$(colours "$WORK/cover.png" 500 100 340 400 | value leather)
  notice=$(colours "$WORK/cover.png" 0 100 440 450 | value leather)
  [ "$leather" -gt 40000 ] && [ "$notice" -gt 200 ] && break
  sleep 0.5
done
[ -n "${SHOTS:-}" ] && cp "$WORK/cover.png" "$SHOTS/cover-$CASE.png"
echo "on the cover: $notice pixels of the notice"
open_book || fail "a click on the cover did not open the book"
to_command_line
case $CASE in
full_disk | read_only)
  # The restore list of the store that cannot be written: a row in its middle.
  xdotool type --delay 40 restore
  xdotool key Return
  restore=$(dialog_pixels)
  [ -n "${SHOTS:-}" ] && cp "$WORK/save.png" "$SHOTS/restore-$CASE.png"
  xdotool mousemove --window "$WINDOW" 300 330 click 1
  sleep 4
  xdotool key space
  sleep 1
  ;;
esac
ask_save
case $CASE in unwritable | schema | damaged_then_normal | full_disk | read_only) save_as Fresh ;; esac
case $CASE in full_disk | read_only)
  # The save is refused, and the dialog comes back to say why.
  again=$(dialog_pixels)
  [ -n "${SHOTS:-}" ] && cp "$WORK/save.png" "$SHOTS/refused-$CASE.png"
  ;;
esac
if [ "$CASE" = full_in_run ]; then
  # One save while there is room, then the disk fills while the reader names the next one.
  save_as Kept
  ask_save
  dd if=/dev/zero of="$DISK/filler" bs=64k 2>/dev/null
  dd if=/dev/zero of="$DISK/filler2" bs=512 2>/dev/null
  save_as Lost
fi
if [ "$CASE" = full_after_check ]; then
  save_as Kept
  ask_save
  # The disk fills as soon as the shell has answered the page that it can take the save.
  asked=$(grep -c 'served vellamore://app/.shell/storage-state' "$WORK/shell.log")
  (
    for _ in $(seq 2000); do
      [ "$(grep -c 'served vellamore://app/.shell/storage-state' "$WORK/shell.log")" -gt "$asked" ] && break
      sleep 0.005
    done
    dd if=/dev/zero of="$DISK/filler" bs=64k 2>/dev/null
    dd if=/dev/zero of="$DISK/filler2" bs=512 2>/dev/null
  ) &
  filler=$!
  save_as Kept
  wait "$filler"
  # The shell looks for the save on its disk for a few seconds; then the dialog says why it was not made.
  again=$(dialog_pixels)
fi
close_and_release
echo "after \"save\": $dialog pixels of the dialog's title bar"
[ "$CASE" = damaged_then_normal ] && look_and_close

# Every check is made, so a run shows all that went wrong at once.
PROBLEMS=()
problem() { PROBLEMS+=("$*"); }
said() { grep -qF -- "$1" "$WORK/shell.log" || problem "standard error does not say: $1"; }
case $CASE in
full_disk | read_only)
  [ -f "$DB" ] || problem "the database is gone"
  [ "$(sum "$DB")" = "$DAMAGED_SUM" ] || problem "the database was changed"
  [ "$(storage digest "$DB")" = "$ALL_BEFORE" ] || problem "the stored items are not all there"
  said "vellamore: saved games cannot be stored in $FOLDER"
  said "; the web view reads a copy of them ("
  said "console.log: [VEA] Storage notice: Your saved games can be restored, but no game can be saved: "
  [ "$notice" -gt 200 ] || problem "the cover does not show what became of the saved games"
  [ "$restore" -gt 10000 ] || problem "the restore dialog did not open on the store that cannot be written"
  said "console.log: [VEA] Restored "
  [ "$dialog" -gt 10000 ] || problem "the save dialog did not open"
  said "console.log: [VEA] Save refused: the storage cannot be written now: "
  [ "$again" -gt 10000 ] || problem "the save dialog did not come back to say why the game was not saved"
  saved=$(grep -cF "[VEA] Saved " "$WORK/shell.log")
  [ "$saved" -eq 1 ] || problem "$saved saves were reported as stored, not only the first run's"
  left=$(ls -A "$XDG_RUNTIME_DIR")
  [ -z "$left" ] || problem "the copy of the store was left behind: $left"
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the saved games were listed and one restored, the save was refused with its reason, and nothing stored changed"
  ;;
damaged_header | truncated)
  aside=$(ls "$DB".damaged-* 2>/dev/null | head -1)
  [ -n "$aside" ] || fail "the damaged database was not kept (the folder holds: $(ls "$FOLDER" | tr '\n' ' '))"
  [ "$(sum "$aside")" = "$DAMAGED_SUM" ] || problem "the damaged database was not kept whole"
  said "vellamore: the saved games' database $DB is damaged"
  said "it is kept whole as $aside"
  [ "$dialog" -gt 10000 ] || problem "the save dialog did not open on the new store"
  [ "$notice" -gt 200 ] || problem "the cover does not show that the saved games were kept aside"
  if [ "$CASE" = damaged_header ]; then
    # The header was all that was wrong: put back, the kept file holds every item again.
    cp "$aside" "$WORK/repaired"
    dd if="$WORK/header" of="$WORK/repaired" conv=notrunc 2>/dev/null
    [ "$(storage digest "$WORK/repaired")" = "$ALL_BEFORE" ] || problem "the kept file does not hold the nine saves"
  fi
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the damaged database was kept whole as $aside and a new store was used"
  ;;
full_in_run)
  [ "$dialog" -gt 10000 ] || problem "the save dialog did not open"
  [ -f "$DB" ] || problem "the database is gone"
  saved=$(grep -cF "[VEA] Saved " "$WORK/shell.log")
  [ "$saved" -eq 1 ] || problem "$saved saves were reported as stored, not the one made while there was room"
  said "vellamore: saved games cannot be stored in $FOLDER"
  said "console.log: [VEA] Save refused: the storage cannot be written"
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the save made with room was stored, the one on the full disk was refused and said"
  ;;
unwritable | schema | damaged_then_normal)
  # Nothing stored is lost: the store the web view could not have kept is there whole, and the store
  # the window used holds the nine saves and the new one.
  label=damaged
  [ "$CASE" = unwritable ] && label=unwritable
  aside=$(ls "$DB".$label-* 2>/dev/null | head -1)
  if [ -z "$aside" ]; then
    problem "the store was not kept aside (the folder holds: $(ls "$FOLDER" | tr '\n' ' '))"
  else
    [ "$(sum "$aside")" = "$DAMAGED_SUM" ] || problem "the store kept aside is not whole"
    said "it is kept whole as $aside"
  fi
  [ "$CASE" = unwritable ] && said "cannot be written by this user"
  [ "$notice" -gt 200 ] || problem "the cover does not show what became of the saved games"
  [ "$CASE" = schema ] && said "is not the web view's"
  [ "$dialog" -gt 10000 ] || problem "the save dialog did not open"
  [ -f "$DB" ] && kept=$(storage count "$DB" "$SAVES") || kept=0
  [ "$kept" -eq 20 ] || problem "the store holds $kept saved-game items, not the nine saves and the new one (20)"
  grep -cF "[VEA] Saved " "$WORK/shell.log" | grep -qx 1 || problem "the new save was not reported as stored"
  if [ "$CASE" != unwritable ]; then
    said "console.log: [VEA] Storage notice: Your saved games could not be read, so they were kept aside and brought back from a copy of "
    safe=0
    for backup in "$DB".backup*; do
      [ -f "$backup" ] && [ "$(storage count "$backup" "$SAVES")" -ge 18 ] && safe=1
    done
    [ "$safe" -eq 1 ] || problem "no backup holds the nine saves (backups: $(ls "$FOLDER" | grep backup | tr '\n' ' '))"
  fi
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the store was kept whole as $aside, and the window went on with every saved game"
  ;;
full_after_check)
  saved=$(grep -cF "[VEA] Saved " "$WORK/shell.log")
  [ "$saved" -eq 1 ] || problem "$saved saves were reported as stored, not the one made while there was room"
  said "console.log: [VEA] Save not kept: "
  [ "$again" -gt 10000 ] || problem "the save dialog did not come back to say why the game was not saved"
  rm -f "$DISK/filler" "$DISK/filler2"
  [ -f "$DB" ] && kept=$(storage count "$DB" "$SAVES") || kept=0
  [ "$kept" -eq 20 ] || problem "the store holds $kept saved-game items, not the nine saves and the first new one (20)"
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the save the disk could not take was not called stored, and the save it would replace is there"
  ;;
missing)
  said "vellamore: the saved games' database $DB is missing; the backup $DB.backup is used"
  said "console.log: [VEA] Storage notice: Your saved games were missing, so they were brought back from a copy of "
  [ "$notice" -gt 200 ] || problem "the cover does not show that the saved games were brought back"
  [ -f "$DB" ] && kept=$(storage count "$DB" "$SAVES") || kept=0
  [ "$kept" -eq 18 ] || problem "the store holds $kept saved-game items, not the nine saves (18)"
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the missing store was brought back from its backup and said"
  ;;
dangling_link)
  [ -L "$DB" ] || problem "the link to the store is gone"
  [ "$(readlink "$DB")" = "$DISK/absent/vellamore_app_0.localstorage" ] || problem "the link was changed"
  [ -e "$DISK/absent" ] && problem "something was made where the link points"
  said "is a link to $DISK/absent/vellamore_app_0.localstorage, which is not there"
  said "console.log: [VEA] Storage notice: No game can be saved: their store is on a disk or in a folder that is not there now."
  [ "$notice" -gt 200 ] || problem "the cover does not say that the saved games cannot be reached"
  # The disk is back: the next start has every saved game.
  mkdir -p "$DISK/absent"
  mv "$DISK/away.localstorage" "$DISK/absent/vellamore_app_0.localstorage"
  look_and_close
  kept=$(storage count "$DB" "$SAVES")
  [ "$kept" -eq 18 ] || problem "with the disk back the store holds $kept saved-game items, not the nine saves (18)"
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the link to the absent store was left, the reader told, and with the disk back every save is there"
  ;;
sound)
  [ "$dialog" -gt 10000 ] || problem "the save dialog did not open"
  [ "$notice" -lt 50 ] || problem "the cover shows a notice ($notice pixels) though nothing happened to the saved games"
  [ "$(storage digest "$DB" "$SAVES")" = "$SAVES_BEFORE" ] || problem "the saves are not all there"
  [ "$(storage digest "$DB.backup")" = "$ALL_BEFORE" ] || problem "no backup of the database as it was"
  [ ${#PROBLEMS[@]} -eq 0 ] && echo "the saves are there and a backup of the database was made before the start"
  ;;
esac
[ ${#PROBLEMS[@]} -eq 0 ] || fail "$(printf '\n  %s' "${PROBLEMS[@]}")"
echo "window storage test ($CASE) passed"
