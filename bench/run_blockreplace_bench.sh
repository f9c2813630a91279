#!/usr/bin/env bash
# Builds the block-replace benchmark in an optimised build without sanitizers and runs it on two
# pinned cores (BENCH_CORES, default 0,1). Usage: bench/run_blockreplace_bench.sh [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" -j3 --target bench_blockreplace > /dev/null
taskset -c "${BENCH_CORES:-0,1}" "$BUILD_DIR/bin/bench_blockreplace" "${1:-5}"
