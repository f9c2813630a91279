#!/usr/bin/env bash
# Builds the drawing-model fuzz target with clang and runs it for a while.
# Usage: fuzz/run_drawingmodel_fuzz.sh [seconds, default 600]
# The corpus lives in fuzz/corpus-drawingmodel/ (git ignores it); a failing input is written to
# $BUILD_DIR/artifacts/ with the actions that led to the difference on standard error. Replay one
# with `$BUILD_DIR/bin/fuzz_drawingmodel <file>`; once mended, its difference belongs among the
# rows of tests/zorvdb/model/drawingmodel_test.cpp as a seed of the seeded generator that shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
. fuzz/fuzzbuild.sh
fuzz_build fuzz_drawingmodel runtime_data
mkdir -p fuzz/corpus-drawingmodel "$BUILD_DIR/artifacts"
# Any bytes are a drawing and its actions: a first corpus of a few random inputs long enough for
# forty actions saves the fuzzer growing them from nothing.
if [ -z "$(ls -A fuzz/corpus-drawingmodel)" ]; then
    for i in 1 2 3 4 5 6 7 8; do head -c 3000 /dev/urandom > "fuzz/corpus-drawingmodel/random-$i"; done
fi
LSAN_OPTIONS="suppressions=$PWD/fuzz/drawingmodel.lsan.supp" QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bin/fuzz_drawingmodel" fuzz/corpus-drawingmodel -max_total_time="$SECONDS_TO_RUN" \
    -max_len=4096 -rss_limit_mb=4096 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
