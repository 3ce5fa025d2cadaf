#!/usr/bin/env bash
# Builds and runs every test, in stages, each printing its wall time:
#   format  every C++ file laid out as the root .clang-format says
#   asan    the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, with a
#           virtual X display for the window tests
#   rtsan   the real-time suites (every suite whose name ends in "Realtime") under clang's
#           RealtimeSanitizer, which reports any allocation, lock or blocking call made
#           while the processor's audio-thread work runs
#   tsan    the thread suites (names ending in "Threads") under ThreadSanitizer
#   fuzz    short libFuzzer runs (scripts/fuzz-briefly.sh)
# Each configuration is a preset of CMakePresets.json, built in build/<preset>.
#
#   scripts/run-tests.sh                 every stage, in the order above
#   scripts/run-tests.sh --stage rtsan   one stage alone (repeat --stage for several)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/check-layers.sh

all_stages=(format asan rtsan tsan fuzz)

usage() {
    echo "usage: $0 [--stage NAME]...   (stages: ${all_stages[*]})" >&2
    exit "${1:-2}"
}

stages=()
while [ $# -gt 0 ]; do
    case "$1" in
        --stage)
            [ $# -ge 2 ] || usage
            stages+=("$2")
            shift 2
            ;;
        --stage=*)
            stages+=("${1#--stage=}")
            shift
            ;;
        -h | --help) usage 0 ;;
        *) usage ;;
    esac
done
[ ${#stages[@]} -gt 0 ] || stages=("${all_stages[@]}")
for stage in "${stages[@]}"; do
    case " ${all_stages[*]} " in
        *" $stage "*) ;;
        *)
            echo "unknown stage \"$stage\"" >&2
            usage
            ;;
    esac
done

# ccache (when installed) keys on paths relative to the clone, so any clone reuses the cache.
export CCACHE_BASEDIR="$PWD"

scripts/install-deps.sh tests

jobs=$(nproc)

format_seconds() {
    printf '%dm %02ds' $(($1 / 60)) $(($1 % 60))
}

# On the way out: the virtual display stopped, the scratch folder removed, and a failed
# stage's time said too.
xvfb_pid=""
scratch=""
current_stage=""
finish() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    [ -z "$scratch" ] || rm -rf "$scratch"
    if [ -n "$current_stage" ]; then
        echo "=== stage $current_stage FAILED after $(format_seconds $((SECONDS - started)))" >&2
    fi
}
trap finish EXIT

# The tests' temporary folders (every test's own home, with the factory content the
# processor installs there) on a memory file system when the machine has one: the
# installation flushes each of its few hundred files to the disk, and on a disk that is
# most of a test's time. The code under test runs the same either way.
use_memory_scratch() {
    [ -z "$scratch" ] || return 0
    if [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=$(mktemp -d /dev/shm/mivo-tests.XXXXXX); then
        export TMPDIR="$scratch"
    else
        scratch=""
    fi
}

# A display of our own for the tests that open windows.
start_display() {
    local display_number=$((90 + RANDOM % 400))
    while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
        display_number=$((display_number + 1))
    done
    Xvfb ":$display_number" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$display_number" ] && break
        sleep 0.1
    done
    export DISPLAY=":$display_number"
}

stage_format() {
    scripts/check-format.sh
}

stage_asan() {
    cmake --preset asan
    cmake --build --preset asan -j "$jobs"
    use_memory_scratch
    start_display
    # A 16 MB quarantine still catches a use of memory freed moments before (what a dangling
    # callback or component pointer does); the default 256 MB made each test process touch
    # fresh pages for every allocation, a third of an editor test's time.
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:quarantine_size_mb=16" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0" \
        ctest --preset asan -j "$jobs" --no-tests=error
}

# Only the test files of the real-time suites are compiled in this configuration.
stage_rtsan() {
    cmake --preset rtsan
    cmake --build --preset rtsan -j "$jobs"
    use_memory_scratch
    RTSAN_OPTIONS="halt_on_error=1" ctest --preset rtsan -j "$jobs" --no-tests=error -R 'Realtime\.'
}

# Only the executable of the thread tests is built.
stage_tsan() {
    cmake --preset tsan
    cmake --build --preset tsan -j "$jobs"
    use_memory_scratch
    TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
        ctest --preset tsan -j "$jobs" --no-tests=error -R 'Threads\.'
}

stage_fuzz() {
    scripts/fuzz-briefly.sh
}

summary=()
started=$SECONDS
for stage in "${stages[@]}"; do
    echo "=== stage $stage"
    started=$SECONDS
    current_stage=$stage
    "stage_$stage"
    current_stage=""
    took=$((SECONDS - started))
    echo "=== stage $stage passed in $(format_seconds "$took")"
    summary+=("$(printf '%-7s %s' "$stage" "$(format_seconds "$took")")")
done

echo "=== every stage passed:"
printf '    %s\n' "${summary[@]}"
echo "    total   $(format_seconds "$SECONDS")"
