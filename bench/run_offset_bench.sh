#!/usr/bin/env bash
# Builds the polyline offset benchmark in an optimised build without sanitizers and runs it on
# the shapes in the shared data folder (offset/).
# Usage: bench/run_offset_bench.sh [runs per case, default 5] [shape] [vertices] [inward|outward]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" --target bench_polylineoffset > /dev/null
"$BUILD_DIR/bin/bench_polylineoffset" "${1:-5}" "${@:2}"
