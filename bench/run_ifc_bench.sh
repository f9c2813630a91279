#!/usr/bin/env bash
# Builds the IFC parse benchmark in an optimised build without sanitizers and runs it on the
# sample files. Usage: bench/run_ifc_bench.sh [folder of .ifc files] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_ifcparse runtime_data
"$BUILD_DIR/bin/bench_ifcparse" "${1:-}" "$BUILD_DIR/bin/IFC2X3_TC1.exp" "${2:-5}"
