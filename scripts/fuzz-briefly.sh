#!/usr/bin/env bash
# Runs every libFuzzer target briefly from its committed seeds, under AddressSanitizer and
# UndefinedBehaviorSanitizer: builds the fuzz configuration (clang) in build/fuzz, then runs
# the targets side by side, each for FUZZ_SECONDS (default 20) seconds. New inputs go to
# build/fuzz/new-inputs/<target>, findings to build/fuzz/findings/<target>-*; the committed
# corpus in tests/fuzz/corpus is only read.
#   scripts/fuzz-briefly.sh              all targets
#   scripts/fuzz-briefly.sh state theme  only these
# Fails when a target fails; prints each target's final figures.
set -euo pipefail
cd "$(dirname "$0")/.."

export CCACHE_BASEDIR="$PWD"
seconds="${FUZZ_SECONDS:-20}"
jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
all_targets=(state_reader state preset kit_mapping theme favorites manifest)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

cmake --preset fuzz >/dev/null
fuzzers=()
for target in "${targets[@]}"; do
    fuzzers+=("mivo_${target}_fuzzer")
done
mkdir -p build/fuzz/logs
if ! cmake --build build/fuzz -j "$jobs" --target "${fuzzers[@]}" >build/fuzz/logs/build.log 2>&1; then
    grep -E -A5 'error|FAILED' build/fuzz/logs/build.log | head -n 80
    echo "fuzz: the fuzz targets do not build (build/fuzz/logs/build.log)"
    exit 1
fi

rm -rf build/fuzz/new-inputs build/fuzz/findings
mkdir -p build/fuzz/findings

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Findings come with source lines; the runtime does not find the symbolizer on its own here.
if symbolizer=$(command -v llvm-symbolizer); then
    export ASAN_SYMBOLIZER_PATH="$symbolizer"
fi

# Each target's home (tests/fuzz/support/FuzzRun.cpp) is named after its process. A target
# removes it when its time is up or one of its own checks fails, but not when libFuzzer ends
# it (a sanitizer's finding, a crash, running out of memory or time, an interrupt). So the
# home of each target goes once the target has ended, and on the way out the targets still
# running are stopped first.
pids=()
remove_fuzz_home() {
    rm -rf "/dev/shm/mivo-fuzz-home-$1" "${TMPDIR:-/tmp}/mivo-fuzz-home-$1"
}
stop_fuzz_targets() {
    local pid
    for pid in "${pids[@]}"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        remove_fuzz_home "$pid"
    done
}
trap stop_fuzz_targets EXIT

for target in "${targets[@]}"; do
    # The state reader reads what the state target restores.
    kind="${target/#state_reader/state}"
    mkdir -p "build/fuzz/new-inputs/$target"
    "build/fuzz/tests/fuzz/mivo_${target}_fuzzer" \
        -max_total_time="$seconds" -dict="tests/fuzz/$kind.dict" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$target-" \
        "build/fuzz/new-inputs/$target" "tests/fuzz/corpus/$kind" \
        >"build/fuzz/logs/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target="${targets[$i]}"
    status=0
    wait "${pids[$i]}" || status=$?
    remove_fuzz_home "${pids[$i]}"
    pids[$i]=""
    if [ "$status" -eq 0 ]; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/logs/$target.log")
        speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build/fuzz/logs/$target.log")
        echo "fuzz $target: passed, $runs inputs, $speed inputs/s"
    else
        failed=1
        echo "fuzz $target: FAILED (log build/fuzz/logs/$target.log, input build/fuzz/findings/$target-*)"
        tail -n 60 "build/fuzz/logs/$target.log"
    fi
done
exit "$failed"
