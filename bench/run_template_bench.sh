#!/usr/bin/env bash
# Builds the sample-house template benchmark in an optimised build without sanitizers and runs it.
# Usage: bench/run_template_bench.sh [extra Google Benchmark options]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_template
"$BUILD_DIR/bin/bench_template" "$@"
