#!/usr/bin/env bash
# Engine benchmark: one CPU-bound story image, in this one run, on
#   this engine natively, Debian's glulxe natively, this engine's WebAssembly build in node,
#   and emglken's glulxe and git WebAssembly builds in node;
#   glulxe built at -O2 from Debian's source package with Debian's Glk library (glktermw), when the
#   source package (apt-get source) and libglktermw-dev are available: Debian's binary is built
#   without optimisation;
#   with BENCH_BASELINE=REV, also this engine as it was at that git revision (native and WebAssembly),
#   so a change's before and after are measured in the same run.
# Every run's CPU time (user + sys) is measured; each interpreter also runs the same story with no rounds,
# and its time is taken off as start-up, so the ratios compare the work itself. Best of REPEAT runs.
#   bench/run-bench.sh            env BENCH_REPEAT (default 3), BENCH_BUILD (default build-bench/),
#                                 BENCH_BASELINE (a git revision, default none),
#                                 VELLAMORE_JOBS (parallel compile jobs, default 3)
# emglken is a benchmark-only npm dependency, installed into BENCH_BUILD/npm (never committed or shipped).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
REPEAT=${BENCH_REPEAT:-3}
JOBS=${VELLAMORE_JOBS:-3}
EMGLKEN_VERSION=0.7.2
GLULXE=${GLULXE:-/usr/games/glulxe}
BASELINE=${BENCH_BASELINE:-}
mkdir -p "$BUILD"

echo "== building (native: $BUILD/native, wasm: $BUILD/wasm)"
cmake -S "$ROOT" -B "$BUILD/native" -G Ninja -DVELLAMORE_MODULES=vm -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD/native" -j"$JOBS" --target vm_bench >"$BUILD/native-build.log" 2>&1 || { tail -n 30 "$BUILD/native-build.log"; exit 1; }
STORY=$BUILD/native/bench/Bench.ulx
EMPTY=$BUILD/native/bench/BenchEmpty.ulx

# The engine for the page is built with exceptions on; the same flags here, optimised for speed.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
build_wasm() { # source-root output-folder
    mkdir -p "$2"
    if [ ! -f "$2/vm_bench.js" ] || [ -n "$(find "$1/vm" "$1/bench" \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' \) -newer "$2/vm_bench.js")" ]; then
        em++ -std=c++20 -O3 -fwasm-exceptions -I"$1/vm" "$1"/vm/*.cpp "$1/bench/VmBench.cpp" \
            -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -o "$2/vm_bench.js" \
            >"$2/wasm-build.log" 2>&1 || { tail -n 30 "$2/wasm-build.log"; exit 1; }
    fi
}
build_wasm "$ROOT" "$BUILD/wasm"

NAMES=(engine-native glulxe-native)

# The baseline engine: the revision's engine and benchmark sources, built like the current ones.
if [ -n "$BASELINE" ]; then
    echo "== building the baseline engine of $BASELINE ($BUILD/baseline)"
    BASE_SRC=$BUILD/baseline/src
    rm -rf "$BASE_SRC" && mkdir -p "$BASE_SRC"
    git -C "$ROOT" archive "$BASELINE" | tar -x -C "$BASE_SRC"
    cmake -S "$BASE_SRC" -B "$BUILD/baseline/native" -G Ninja -DVELLAMORE_MODULES=vm -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD/baseline/native" -j"$JOBS" --target vm_bench >"$BUILD/baseline/native-build.log" 2>&1 ||
        { tail -n 30 "$BUILD/baseline/native-build.log"; exit 1; }
    build_wasm "$BASE_SRC" "$BUILD/baseline/wasm"
    NAMES+=(baseline-native)
fi

# glulxe from Debian's source package at -O2, linked with the same Glk library as Debian's binary.
GLULXE_O2=$BUILD/glulxe-o2/glulxe
if [ ! -x "$GLULXE_O2" ] && [ -f /usr/include/glktermw/glk.h ]; then
    echo "== building glulxe at -O2 from Debian's source package ($BUILD/glulxe-o2)"
    rm -rf "$BUILD/glulxe-o2" && mkdir -p "$BUILD/glulxe-o2"
    if (cd "$BUILD/glulxe-o2" && apt-get source --download-only glulxe && dpkg-source -x glulxe_*.dsc src) \
        >"$BUILD/glulxe-o2/source.log" 2>&1 &&
        make -C "$BUILD/glulxe-o2/src" OPTIONS="-O2 -DOS_UNIX" GLKINCLUDEDIR=/usr/include/glktermw \
            GLKLIBDIR=/usr/lib GLKMAKEFILE=Make.glktermw >"$BUILD/glulxe-o2/build.log" 2>&1; then
        cp "$BUILD/glulxe-o2/src/glulxe" "$GLULXE_O2"
    else
        echo "   not built (see $BUILD/glulxe-o2/*.log): the -O2 ratio is left out"
    fi
fi
[ -x "$GLULXE_O2" ] && NAMES+=(glulxe-o2)
NAMES+=(engine-wasm)
[ -n "$BASELINE" ] && NAMES+=(baseline-wasm)
NAMES+=(emglken-glulxe emglken-git)

if [ ! -f "$BUILD/npm/node_modules/emglken/package.json" ] ||
    ! grep -q "\"version\": \"$EMGLKEN_VERSION\"" "$BUILD/npm/node_modules/emglken/package.json"; then
    echo "== installing emglken $EMGLKEN_VERSION into $BUILD/npm"
    mkdir -p "$BUILD/npm"
    (cd "$BUILD/npm" && npm install --no-save --no-audit --no-fund --silent "emglken@$EMGLKEN_VERSION" >/dev/null)
fi
EMGLKEN=$BUILD/npm/node_modules/emglken/bin/emglken.js

# cpu SECONDS of one command (its own and its children's user + sys time); the command's output is kept
# in $BUILD/last.out for the checksum check.
cpu_of() {
    /usr/bin/time -o "$BUILD/time.txt" -f "%U %S" "$@" >"$BUILD/last.out" 2>"$BUILD/last.err" </dev/null || {
        echo "failed: $*" >&2; cat "$BUILD/last.err" >&2; exit 1; }
    awk '{ printf "%.3f", $1 + $2 }' "$BUILD/time.txt"
}

# glulxe draws with curses: it runs in a detached terminal on a private tmux server, ending on a key.
# It spins once its terminal is gone, so a time limit ends it on every path, and so does the exit trap.
TMUX_SERVER="bench-$$"
trap 'tmux -L "$TMUX_SERVER" kill-server 2>/dev/null || true' EXIT
glulxe_cpu() { # binary story
    local binary=$1 story=$2 server=$TMUX_SERVER
    tmux -L "$server" new-session -d -s bench -x 200 -y 50 \
        "/usr/bin/time -o '$BUILD/time.txt' -f '%U %S' timeout --foreground -k 2 150 '$binary' '$story'; sleep 30"
    for _ in $(seq 1 1200); do
        tmux -L "$server" capture-pane -p -t bench 2>/dev/null >"$BUILD/last.out" || true
        grep -q "Hit any key to exit" "$BUILD/last.out" && break
        sleep 0.1
    done
    tmux -L "$server" send-keys -t bench Enter 2>/dev/null || true
    for _ in $(seq 1 50); do [ -s "$BUILD/time.txt" ] && break; sleep 0.1; done
    tmux -L "$server" kill-server 2>/dev/null || true
    awk '{ printf "%.3f", $1 + $2 }' "$BUILD/time.txt"
}

run_one() { # name story
    case $1 in
        engine-native) cpu_of "$BUILD/native/bench/vm_bench" "$2" ;;
        glulxe-native) rm -f "$BUILD/time.txt"; glulxe_cpu "$GLULXE" "$2" ;;
        glulxe-o2) rm -f "$BUILD/time.txt"; glulxe_cpu "$GLULXE_O2" "$2" ;;
        baseline-native) cpu_of "$BUILD/baseline/native/bench/vm_bench" "$2" ;;
        engine-wasm) cpu_of node "$BUILD/wasm/vm_bench.js" "$2" ;;
        baseline-wasm) cpu_of node "$BUILD/baseline/wasm/vm_bench.js" "$2" ;;
        emglken-glulxe) cpu_of node "$EMGLKEN" --vm glulxe "$2" ;;
        emglken-git) cpu_of node "$EMGLKEN" --vm git "$2" ;;
    esac
}

best_of() { # name story -> the least CPU time of REPEAT runs, after checking the story's checksum line
    local best=""
    for _ in $(seq 1 "$REPEAT"); do
        local t
        t=$(run_one "$1" "$2")
        grep -q "checksum" "$BUILD/last.out" || { echo "no checksum from $1" >&2; cat "$BUILD/last.out" >&2; exit 1; }
        grep -o "rounds [0-9]* checksum [0-9-]*" "$BUILD/last.out" | head -1 >"$BUILD/$1.checksum"
        best=$(awk -v a="$t" -v b="$best" 'BEGIN { if (b == "" || a < b) print a; else print b }')
    done
    echo "$best"
}

declare -A TOTAL START WORK
echo "== running (best of $REPEAT, CPU seconds)"
for name in "${NAMES[@]}"; do
    TOTAL[$name]=$(best_of "$name" "$STORY")
    sum=$(cat "$BUILD/$name.checksum")
    START[$name]=$(best_of "$name" "$EMPTY")
    WORK[$name]=$(awk -v t="${TOTAL[$name]}" -v s="${START[$name]}" 'BEGIN { w = t - s; if (w < 0.001) w = 0.001; printf "%.3f", w }')
    printf "   %-16s total %7s s   start-up %6s s   work %7s s   (%s)\n" "$name" "${TOTAL[$name]}" "${START[$name]}" "${WORK[$name]}" "$sum"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo "== ratios (work time; above 1 means this engine is faster)"
printf "   native: glulxe / engine            = %s   (goal >= 2)\n" "$(ratio "${WORK[glulxe-native]}" "${WORK[engine-native]}")"
[ -n "${WORK[glulxe-o2]:-}" ] &&
    printf "   native: glulxe -O2 / engine        = %s\n" "$(ratio "${WORK[glulxe-o2]}" "${WORK[engine-native]}")"
printf "   wasm:   emglken git / engine wasm  = %s   (goal >= 1)\n" "$(ratio "${WORK[emglken-git]}" "${WORK[engine-wasm]}")"
printf "   wasm:   emglken glulxe / engine wasm = %s\n" "$(ratio "${WORK[emglken-glulxe]}" "${WORK[engine-wasm]}")"
printf "   wasm engine vs native glulxe: glulxe / engine wasm = %s\n" "$(ratio "${WORK[glulxe-native]}" "${WORK[engine-wasm]}")"
if [ -n "$BASELINE" ]; then
    printf "   native: engine at %s / engine = %s\n" "$BASELINE" "$(ratio "${WORK[baseline-native]}" "${WORK[engine-native]}")"
    printf "   wasm:   engine at %s / engine = %s\n" "$BASELINE" "$(ratio "${WORK[baseline-wasm]}" "${WORK[engine-wasm]}")"
    printf "   native: glulxe / engine at %s  = %s\n" "$BASELINE" "$(ratio "${WORK[glulxe-native]}" "${WORK[baseline-native]}")"
    printf "   wasm:   emglken git / engine wasm at %s = %s\n" "$BASELINE" "$(ratio "${WORK[emglken-git]}" "${WORK[baseline-wasm]}")"
fi
