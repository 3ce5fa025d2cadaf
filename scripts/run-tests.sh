#!/usr/bin/env bash
# Builds and runs every test: the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, with a virtual X display for the window tests; then the
# real-time suites (every suite whose name ends in "Realtime") under clang's
# RealtimeSanitizer, which reports any allocation, lock or blocking call made while the
# processor's audio-thread work runs; then the thread tests under ThreadSanitizer; then a
# short libFuzzer run of every reader of outside data (scripts/fuzz-briefly.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

# ccache (when installed) keys on paths relative to the clone, so any clone reuses the cache.
export CCACHE_BASEDIR="$PWD"

scripts/install-deps.sh tests

jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DMIVO_SANITIZERS=address,undefined -DMIVO_BUILD_TESTS=ON
cmake --build build/asan -j "$jobs"

# A display of our own for the tests that open windows.
display_number=$(( 90 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$display_number" ] || [ -e "/tmp/.X$display_number-lock" ]; do
    display_number=$(( display_number + 1 ))
done
Xvfb ":$display_number" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
    [ -e "/tmp/.X11-unix/X$display_number" ] && break
    sleep 0.1
done
export DISPLAY=":$display_number"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"

ctest --test-dir build/asan -j "$jobs" --output-on-failure --timeout 600

# The real-time suites under RealtimeSanitizer.
CC=clang-22 CXX=clang++-22 cmake -S . -B build/rtsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DMIVO_SANITIZERS=realtime -DMIVO_BUILD_TESTS=ON
cmake --build build/rtsan -j "$jobs" --target mivo_tests
export RTSAN_OPTIONS="halt_on_error=1"
ctest --test-dir build/rtsan -j "$jobs" --output-on-failure --timeout 600 --no-tests=error -R 'Realtime\.'

# The code shared between threads once more under ThreadSanitizer: only the executable of
# the thread tests is built, and only its suites ending in "Threads" run.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DMIVO_SANITIZERS=thread -DMIVO_BUILD_TESTS=ON
cmake --build build/tsan -j "$jobs" --target mivo_thread_tests
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    build/tsan/tests/mivo_thread_tests --gtest_filter='*Threads.*'

# Every reader of outside data under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, briefly, from the committed seeds.
scripts/fuzz-briefly.sh
