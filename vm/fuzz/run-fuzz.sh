#!/usr/bin/env bash
# Runs each engine fuzz target for a fixed time (default 25 s): any bytes as a story image (image), any
# bytes as a save container restored into a running story (restore), a valid story program built from
# the input (program), a save whose call stubs and frames the input changes (frames), and a story that
# loops over printing and allocating instructions, held to the engine's bounds on one turn's text and
# the heap's blocks (loop). Builds its own clang build folder first.
#   vm/fuzz/run-fuzz.sh [SECONDS]        env VELLAMORE_FUZZ_BUILD overrides the build folder,
#                                        VELLAMORE_FUZZ_SEED the random seed (default 1)
# Exits non-zero when a target finds a crash; the input is then in <build>/fuzz/artifacts/. Copy it into
# vm/fuzz/crashes/<target>/ so every later run replays it first.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${VELLAMORE_FUZZ_BUILD:-$ROOT/build-fuzz}
SECONDS_EACH=${1:-25}
JOBS=${VELLAMORE_FUZZ_JOBS:-4}
# A fixed seed keeps the test command's runs alike; set another to explore further.
SEED=${VELLAMORE_FUZZ_SEED:-1}

# Line tables are all the sanitizers' reports need: full debug information makes the build longer.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DVELLAMORE_MODULES=vm -DVELLAMORE_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target vm_fuzz_image vm_fuzz_restore vm_fuzz_program vm_fuzz_frames vm_fuzz_loop vm_fuzz_seeds >"$BUILD/fuzz-build.log" 2>&1 ||
    { tail -n 40 "$BUILD/fuzz-build.log"; exit 1; }

WORK=$BUILD/fuzz
TARGETS="image restore program frames loop"
for target in $TARGETS; do mkdir -p "$WORK/corpus/$target" "$WORK/seeds/$target"; done
mkdir -p "$WORK/artifacts"
cp "$BUILD"/vm/tests/stories/*.ulx "$WORK/seeds/image/"
"$BUILD/vm/fuzz/vm_fuzz_seeds" "$WORK/seeds/restore" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
for target in $TARGETS; do
    binary=$BUILD/vm/fuzz/vm_fuzz_$target
    crashes=$ROOT/vm/fuzz/crashes/$target
    # Inputs that once crashed come first, as plain regression runs.
    if compgen -G "$crashes/*" >/dev/null; then
        echo "== $target: replaying $(ls "$crashes" | wc -l) kept crash inputs"
        "$binary" -timeout=10 "$crashes"/* || status=1
    fi
    echo "== $target: fuzzing for $SECONDS_EACH s"
    "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -seed="$SEED" \
        -dict="$ROOT/vm/fuzz/vm.dict" \
        -artifact_prefix="$WORK/artifacts/$target-" "$WORK/corpus/$target" "$WORK/seeds/$target" \
        2> "$WORK/$target.log" || { status=1; tail -n 40 "$WORK/$target.log"; }
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$WORK/$target.log" | sed "s/^/   /" || true
done
exit $status
