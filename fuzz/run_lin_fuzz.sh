#!/usr/bin/env bash
# Builds the linetype file fuzz target with clang and runs it for a while.
# Usage: fuzz/run_lin_fuzz.sh [seconds, default 600]
# Seeds are the shipped linetype file and the test fixtures, copied into fuzz/corpus-lin/ (ignored
# by git); crashes are written to $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
. fuzz/fuzzbuild.sh
fuzz_build fuzz_linfile
mkdir -p fuzz/corpus-lin "$BUILD_DIR/artifacts"
cp -n data/ZorvLib.lin tests/fixtures/lin/*.lin fuzz/corpus-lin/ 2>/dev/null || true
"$BUILD_DIR/bin/fuzz_linfile" fuzz/corpus-lin -max_total_time="$SECONDS_TO_RUN" -max_len=200000 \
    -rss_limit_mb=2048 -workers=1 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
