#!/usr/bin/env bash
# Builds the drawing-file benchmark in an optimised build without sanitizers and runs it.
# Usage: bench/run_zorvdb_bench.sh [entities, default 100000] [runs, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_zorvdb
"$BUILD_DIR/bin/bench_zorvdb" "${1:-100000}" "${2:-5}"
