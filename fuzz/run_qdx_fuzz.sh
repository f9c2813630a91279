#!/usr/bin/env bash
# Builds the drawing-file fuzz target with clang and runs it for a while.
# Usage: fuzz/run_qdx_fuzz.sh [seconds, default 180]
# Seeds are the drawings in tests/fixtures/qdx/, tests/fixtures/qdx/curves/ (good, truncated and
# inflated curve records, written by the make_qdx_curve_seeds target of the same build) and
# tests/fixtures/qdxentities/ (kinds.qdx and curvekinds.qdx: one entity of each kind the library
# reads; curvekinds-*.qdx: damaged ellipse, cubic spline, spiral and cobweb records), copied into
# fuzz/corpus-qdx/, which git ignores; crashes are written
# to $BUILD_DIR/artifacts/ and belong in tests/fixtures/qdx/ as
# regression fixtures once mended.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-180}
. fuzz/fuzzbuild.sh
fuzz_build fuzz_qdxreader
mkdir -p fuzz/corpus-qdx "$BUILD_DIR/artifacts"
cp -n tests/fixtures/qdx/*.qdx tests/fixtures/qdx/curves/*.qdx tests/fixtures/qdxentities/*.qdx fuzz/corpus-qdx/ 2>/dev/null || true
"$BUILD_DIR/bin/fuzz_qdxreader" fuzz/corpus-qdx -max_total_time="$SECONDS_TO_RUN" -max_len=200000 \
    -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
