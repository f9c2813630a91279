#!/usr/bin/env bash
# Builds the IFC parse benchmark in an optimised build without sanitizers and runs it on the
# sample files. Usage: bench/run_ifc_bench.sh [folder of .ifc files] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" --target bench_ifcparse runtime_data > /dev/null
"$BUILD_DIR/bin/bench_ifcparse" "${1:-}" "$BUILD_DIR/bin/IFC2X3_TC1.exp" "${2:-5}"
