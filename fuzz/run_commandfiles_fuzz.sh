#!/usr/bin/env bash
# Builds the prompt and alias file fuzz target with clang and runs it for a while.
# Usage: fuzz/run_commandfiles_fuzz.sh [seconds, default 600]
# Seeds are the shipped prompt and alias files and the files in fuzz/seeds-commandfiles/ (lines
# ending in Korean bytes that make no character), copied into fuzz/corpus-commandfiles/ (ignored
# by git); crashes are written to $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
. fuzz/fuzzbuild.sh
fuzz_build fuzz_commandfiles
mkdir -p fuzz/corpus-commandfiles "$BUILD_DIR/artifacts"
cp -n data/ZorvDb.cmd data/ZorvDbPrompt.txt fuzz/seeds-commandfiles/* fuzz/corpus-commandfiles/ 2>/dev/null || true
"$BUILD_DIR/bin/fuzz_commandfiles" fuzz/corpus-commandfiles -max_total_time="$SECONDS_TO_RUN" -max_len=1200000 \
    -rss_limit_mb=2048 -workers=1 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
