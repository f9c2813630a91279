#!/usr/bin/env bash
# Builds the drawing-file benchmark in an optimised build without sanitizers and runs it.
# Usage: bench/run_zorvdb_bench.sh [entities, default 100000] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" -j3 --target bench_zorvdb > /dev/null
"$BUILD_DIR/bin/bench_zorvdb" "${1:-100000}" "${2:-5}"
