#!/usr/bin/env bash
# Builds the linetype file fuzz target with clang and runs it for a while.
# Usage: fuzz/run_lin_fuzz.sh [seconds, default 600]
# Seeds are the shipped linetype file and the test fixtures, copied into fuzz/corpus-lin/ (ignored
# by git); crashes are written to $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
BUILD_DIR=${BUILD_DIR:-build-fuzz}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
      -DZORV_BUILD_FUZZ=ON -DZORV_BUILD_TESTS=OFF -DZORV_SANITIZE=OFF > /dev/null
cmake --build "$BUILD_DIR" -j3 --target fuzz_linfile > /dev/null
mkdir -p fuzz/corpus-lin "$BUILD_DIR/artifacts"
cp -n data/ZorvLib.lin tests/fixtures/lin/*.lin fuzz/corpus-lin/ 2>/dev/null || true
"$BUILD_DIR/bin/fuzz_linfile" fuzz/corpus-lin -max_total_time="$SECONDS_TO_RUN" -max_len=200000 \
    -rss_limit_mb=2048 -workers=1 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
