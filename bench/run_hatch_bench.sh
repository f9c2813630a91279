#!/usr/bin/env bash
# Builds the hatch generation benchmark in an optimised build without sanitizers and runs it
# (Google Benchmark; extra arguments go to it, e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_hatch
"$BUILD_DIR/bin/bench_hatch" "$@"
