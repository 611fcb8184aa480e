#!/usr/bin/env bash
# Runs the story page's fuzz target for a fixed time (default 60 s): output packages through the
# markup parser, glossary tagging and section layout. Builds its own clang build folder first.
#   player/DocSystem/fuzz/run-fuzz.sh [SECONDS]   env VELLAMORE_PAGE_FUZZ_BUILD overrides the build
#                                                 folder, VELLAMORE_FUZZ_SEED the random seed (default 1)
# Exits non-zero when the target finds a crash or a broken oracle; the input is then in
# <build>/fuzz/artifacts/. Copy it into player/DocSystem/fuzz/crashes/ so every later run replays it first.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
BUILD=${VELLAMORE_PAGE_FUZZ_BUILD:-$ROOT/build-fuzz-page}
SECONDS_TOTAL=${1:-60}
JOBS=${VELLAMORE_FUZZ_JOBS:-4}
# A fixed seed keeps the test command's runs alike; set another to explore further.
SEED=${VELLAMORE_FUZZ_SEED:-1}

# Line tables are all the sanitizers' reports need: full debug information makes the build longer.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DVELLAMORE_MODULES="vm;toolkit;player" -DVELLAMORE_PAGE_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target player_fuzz_page >"$BUILD/fuzz-build.log" 2>&1 ||
    { tail -n 40 "$BUILD/fuzz-build.log"; exit 1; }

WORK=$BUILD/fuzz
mkdir -p "$WORK/corpus" "$WORK/artifacts"
binary=$BUILD/player/DocSystem/fuzz/player_fuzz_page
crashes=$ROOT/player/DocSystem/fuzz/crashes
# Cases the fuzzing starts from (their bytes decode to the inputs their names say), replayed first too.
seeds=$ROOT/player/DocSystem/fuzz/seeds

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
# Inputs that once failed come first, as plain regression runs.
if compgen -G "$crashes/*" >/dev/null || compgen -G "$seeds/*" >/dev/null; then
    echo "== page: replaying $(($(ls "$crashes" | wc -l) + $(ls "$seeds" | wc -l))) kept inputs"
    "$binary" -timeout=10 "$crashes"/* "$seeds"/* || status=1
fi
echo "== page: fuzzing for $SECONDS_TOTAL s"
"$binary" -max_total_time="$SECONDS_TOTAL" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -seed="$SEED" -artifact_prefix="$WORK/artifacts/page-" "$WORK/corpus" "$seeds" \
    2> "$WORK/page.log" || { status=1; tail -n 40 "$WORK/page.log"; }
grep -E "stat::number_of_executed_units|stat::new_units_added" "$WORK/page.log" | sed "s/^/   /" || true
exit $status
