#!/usr/bin/env bash
# Builds the drawing benchmark in an optimised build without sanitizers and runs it.
# Usage: bench/run_zorvdbdraw_bench.sh [rectangles, default 100000] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_zorvdbdraw
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$BUILD_DIR/bin/bench_zorvdbdraw" "${1:-100000}" "${2:-5}"
