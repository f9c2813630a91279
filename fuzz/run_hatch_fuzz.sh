#!/usr/bin/env bash
# Builds the hatch pattern fuzz target with clang (Debian package "clang") and runs it for a
# while. Usage: fuzz/run_hatch_fuzz.sh [seconds, default 600]
# Seeds: the library's own pattern file and the test pattern file (copied to fuzz/corpus-hatch/,
# which git ignores); crashes go to $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
. fuzz/fuzzbuild.sh
fuzz_build fuzz_hatchpattern
mkdir -p fuzz/corpus-hatch "$BUILD_DIR/artifacts"
cp data/ZorvLib.hpt fuzz/corpus-hatch/zorvlib.hpt
cp tests/fixtures/hatch/syntax.hpt fuzz/corpus-hatch/syntax.hpt
# One pattern of the library's file per seed as well, so that each is generated.
awk '/^\*/{n++} n>0{print > ("fuzz/corpus-hatch/pattern-" n ".hpt")}' data/ZorvLib.hpt
"$BUILD_DIR/bin/fuzz_hatchpattern" fuzz/corpus-hatch -max_total_time="$SECONDS_TO_RUN" -max_len=4096 \
    -timeout=30 -rss_limit_mb=3072 -workers=1 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
