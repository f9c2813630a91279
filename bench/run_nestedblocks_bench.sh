#!/usr/bin/env bash
# Builds the nested-blocks benchmark in an optimised build without sanitizers and runs it on two
# pinned cores (BENCH_CORES, default 0,1). Usage: bench/run_nestedblocks_bench.sh [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_nestedblocks
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} taskset -c "${BENCH_CORES:-0,1}" "$BUILD_DIR/bin/bench_nestedblocks" "${1:-5}"
