#!/usr/bin/env bash
# Short libFuzzer runs with AddressSanitizer and UndefinedBehaviorSanitizer (the "fuzz"
# preset): only the fuzz targets are built, and each runs briefly from its committed seeds.
# New inputs go to a scratch folder, never into the committed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

jobs=$(nproc)

# The saved-state reader.
cmake --preset fuzz
cmake --build build/fuzz -j "$jobs" --target mivo_state_fuzzer
rm -rf build/fuzz/new-inputs
mkdir build/fuzz/new-inputs
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" build/fuzz/tests/fuzz/mivo_state_fuzzer \
    -max_total_time=15 -dict=tests/fuzz/state.dict -print_final_stats=1 \
    build/fuzz/new-inputs tests/fuzz/corpus/state
