#!/usr/bin/env bash
# Tests of ./vellamore's own set-up logic, on scratch folders and with apt left out: the deb-src entry it
# adds (or the reason it cannot), and the packages each command installs.
#   tools/tests/vellamore-script-test.sh [PATH/TO/vellamore]
set -uo pipefail
SCRIPT=$(cd "$(dirname "${1:-$(dirname "$0")/../../vellamore}")" && pwd)/vellamore
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
check() { # description, then a command that must succeed
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

# deb_src CASE: runs the script's setup_deb_src on $WORK/CASE/apt, with apt itself left out; its output
# goes to $WORK/CASE/out and its exit code to $WORK/CASE/code.
deb_src() {
  local dir=$WORK/$1
  mkdir -p "$dir/apt/sources.list.d"
  (
    export VELLAMORE_APT_DIR=$dir/apt
    . "$SCRIPT"
    apt_update() { echo "apt-get update"; }
    need_root() { :; }
    setup_deb_src
  ) >"$dir/out" 2>&1
  echo $? >"$dir/code"
}
code() { [ "$(cat "$WORK/$1/code")" = "$2" ]; }
said() { grep -q -- "$2" "$WORK/$1/out"; }
files() { [ "$(cd "$WORK/$1/apt/sources.list.d" && ls | tr '\n' ' ')" = "$2" ]; }

# A deb822 .sources file: the same entry with "Types: deb-src".
mkdir -p "$WORK/sources/apt/sources.list.d"
printf 'Types: deb\nURIs: http://mirror.invalid/debian\nSuites: bookworm bookworm-updates\nComponents: main\n' \
  >"$WORK/sources/apt/sources.list.d/debian.sources"
deb_src sources
check "debian.sources: adds vellamore-src.sources" code sources 0
check "debian.sources: the entry is of type deb-src" \
  grep -qx 'Types: deb-src' "$WORK/sources/apt/sources.list.d/vellamore-src.sources"
check "debian.sources: the log names the file written" said sources "vellamore-src.sources)"
check "debian.sources: apt's lists are updated" said sources "apt-get update"

# A one-line sources.list: its deb lines as deb-src lines.
printf 'deb http://mirror.invalid/debian bookworm main\n# deb http://mirror.invalid/debian sid main\n' \
  >"$WORK/list.txt"
mkdir -p "$WORK/list/apt" && cp "$WORK/list.txt" "$WORK/list/apt/sources.list"
deb_src list
check "sources.list: adds vellamore-src.list" code list 0
check "sources.list: deb-src of the active line only" \
  test "$(cat "$WORK/list/apt/sources.list.d/vellamore-src.list")" = "deb-src http://mirror.invalid/debian bookworm main"
check "sources.list: the log names the file written" said list "vellamore-src.list)"

# Already there: nothing is done.
mkdir -p "$WORK/present/apt" && printf 'deb-src http://mirror.invalid/debian bookworm main\n' >"$WORK/present/apt/sources.list"
deb_src present
check "an existing deb-src entry: nothing added" code present 0
check "an existing deb-src entry: no file" files present ""

# Neither: the script says what is missing and how to mend it, and writes nothing.
for case in none only-comments; do
  mkdir -p "$WORK/$case/apt"
done
printf '# deb http://mirror.invalid/debian bookworm main\n' >"$WORK/only-comments/apt/sources.list"
for case in none only-comments; do
  deb_src "$case"
  check "$case: fails" code "$case" 1
  check "$case: names what is missing" said "$case" "there is neither"
  check "$case: says how to mend it" said "$case" "Add a deb-src entry"
  check "$case: writes no file" files "$case" ""
  check "$case: no apt-get update" bash -c "! grep -q 'apt-get update' '$WORK/$case/out'"
done

# What each command installs on a machine that has none of the packages (apt-get only records).
installs() { # play|test -> the packages given to apt-get install, one a line
  (
    . "$SCRIPT"
    dpkg-query() { return 1; }
    apt-get() { [ "$1" = install ] && shift 3 && printf '%s\n' "$@" >"$WORK/installed-$MODE"; return 0; }
    need_root() { :; }
    MODE=$1 setup_packages "$1"
  ) >/dev/null 2>&1
}
MODE=play installs play
MODE=test installs test
has() { grep -qx -- "$2" "$WORK/installed-$1"; }
for package in libwebkit2gtk-4.1-dev libgtk-3-dev emscripten inform6-compiler librsvg2-bin libbrotli-dev; do
  check "play installs $package" has play "$package"
done
for package in chromium xvfb openbox xdotool clang-14 googletest libgtest-dev libbenchmark-dev glulxe tmux \
  libpugixml-dev libpcre2-dev; do
  check "play does not install the test-only $package" bash -c "! grep -qx -- '$package' '$WORK/installed-play'"
  check "test installs $package" has test "$package"
done
check "test installs everything play does" bash -c "[ -z \"\$(comm -23 <(sort '$WORK/installed-play') <(sort '$WORK/installed-test'))\" ]"

# The job count: one per core, fewer where memory is short (2 GiB a job), never none.
jobs_for() { # cores, memory in GiB, expected jobs
  local got
  got=$(. "$SCRIPT" && default_jobs "$1" $(($2 * 1024 * 1024)))
  check "$1 cores and $2 GiB: $3 jobs" test "$got" = "$3"
}
jobs_for 8 24 8
jobs_for 2 24 2
jobs_for 16 8 4
jobs_for 4 1 1

# The table of step times at the end: each step's wall and CPU seconds, and the step that failed.
(
  . "$SCRIPT"
  trap print_steps EXIT
  step_begin "a busy step"
  python3 -c 'import time
t = time.process_time()
while time.process_time() - t < 1.1: pass'
  step_end
  step_begin "a failing step"
  false
  echo "not reached"
) >"$WORK/steps" 2>&1
echo $? >"$WORK/steps-code"
row() { grep -qE -- "$1" "$WORK/steps"; }
check "steps: a failing step ends the script with its status" test "$(cat "$WORK/steps-code")" = 1
check "steps: nothing runs after the failing step" bash -c "! grep -q 'not reached' '$WORK/steps'"
check "steps: the table has a header" row '^step +wall +CPU$'
check "steps: the busy step's CPU time" row '^a busy step +[0-9]+s +[1-9][0-9]*s$'
check "steps: the failing step is marked" row '^a failing step +[0-9]+s +[0-9]+s +failed$'
check "steps: the total" row '^total +[0-9]+s +[1-9][0-9]*s$'

# The tests' step: ctest's status, and a row for each label with ctest's sum of its tests' times.
(
  . "$SCRIPT"
  ctest() { printf 'Label Time Summary:\nasan    =  20.22 sec*proc (38 tests)\nunit    =   9.70 sec*proc (1126 tests)\n\n'; return 8; }
  run_tests || echo "status $?"
  print_steps
) >"$WORK/tests" 2>&1
tests_row() { grep -qE -- "$1" "$WORK/tests"; }
check "tests: ctest's status is the step's" tests_row '^status 8$'
check "tests: the step is marked failed" tests_row '^tests \(.*\) +[0-9]+s +[0-9]+s +failed$'
check "tests: a row per label" tests_row '^  asan: 38 tests, 20s summed over them$'
check "tests: the second label" tests_row '^  unit: 1126 tests, 9s summed over them$'

[ "$failures" -eq 0 ] && echo "vellamore script test passed" || { echo "vellamore script test: $failures failed"; exit 1; }
