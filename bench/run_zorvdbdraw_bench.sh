#!/usr/bin/env bash
# Builds the drawing benchmark in an optimised build without sanitizers and runs it.
# Usage: bench/run_zorvdbdraw_bench.sh [rectangles, default 100000] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" -j3 --target bench_zorvdbdraw > /dev/null
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD_DIR/bin/bench_zorvdbdraw" "${1:-100000}" "${2:-5}"
