#!/usr/bin/env bash
# Builds the IFC opening benchmark in an optimised build without sanitizers and runs it on each
# file given (the shared sample files when none are), one process per file so that the peak
# memory is the file's own. One JSON line per file (medians of BENCH_RUNS runs, 3 by default).
# The display stages need an X display: without DISPLAY the script runs under xvfb-run.
# Usage: bench/run_ifc_open_bench.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
RUNS=${BENCH_RUNS:-3}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" -j4 --target bench_ifcopen runtime_data > /dev/null
if [ "$#" -eq 0 ]; then
    SHARED=${ZORV_SHARED_DATA:-$(cd .. && pwd)/shared/data}
    set -- "$SHARED"/ifc/*.ifc
fi
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
for file in "$@"; do
    "$BUILD_DIR/bin/bench_ifcopen" "$file" "$RUNS" || true
done
