#!/usr/bin/env bash
# Builds the tree-list benchmark in an optimised build without sanitizers and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_treelist
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/bench_treelist" "$@"
