#!/usr/bin/env bash
# Builds the hatch generation benchmark in an optimised build without sanitizers and runs it
# (Google Benchmark; extra arguments go to it, e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" -j3 --target bench_hatch > /dev/null
"$BUILD_DIR/bin/bench_hatch" "$@"
