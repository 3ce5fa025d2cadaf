#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; extra arguments go to every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD"

scripts/install-deps.sh tests
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DMIVO_BUILD_TESTS=OFF -DMIVO_BUILD_BENCHMARKS=ON
cmake --build build/release

for bench in build/release/benchmarks/mivo_core_benchmarks build/release/benchmarks/mivo_benchmarks \
    build/release/benchmarks/mivo_gui_benchmarks; do
    [ -x "$bench" ] && "$bench" "$@"
done
