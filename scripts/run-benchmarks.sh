#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; extra arguments go to every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

scripts/install-deps.sh tests
cmake --preset release -DMIVO_BUILD_BENCHMARKS=ON
cmake --build build/release

for bench in build/release/benchmarks/mivo_core_benchmarks build/release/benchmarks/mivo_benchmarks \
    build/release/benchmarks/mivo_gui_benchmarks; do
    [ -x "$bench" ] && "$bench" "$@"
done
