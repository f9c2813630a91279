#!/usr/bin/env bash
# Builds the IFC damage fuzz target with clang and runs it for a while: the damages of the IFC
# mutation test (tests/quenlo/ifc/ifcdamage.h) chosen by the fuzzer's bytes, each damaged file
# checked against its whole file (tests/quenlo/ifc/ifcdamageoracle.h).
# Usage: fuzz/run_ifc_damage_fuzz.sh [seconds, default 600]
# Seeds (a few byte strings: the choices) are written into fuzz/corpus-ifcdamage/, which git
# ignores; a damage that breaks the promise aborts and is written to $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-600}
. fuzz/fuzzbuild.sh
export ZORV_SHARED_DATA=${ZORV_SHARED_DATA:-$(cd .. && pwd)/shared/data}
fuzz_build fuzz_ifcdamage
mkdir -p fuzz/corpus-ifcdamage "$BUILD_DIR/artifacts"
for i in $(seq 0 31); do
  [ -e "fuzz/corpus-ifcdamage/seed-$i" ] ||
    printf 'seed %d' "$i" | sha256sum | cut -c1-48 | xxd -r -p > "fuzz/corpus-ifcdamage/seed-$i"
done
# Open CASCADE keeps allocations of its own for the life of the process: leaks are not looked for.
"$BUILD_DIR/bin/fuzz_ifcdamage" fuzz/corpus-ifcdamage -max_total_time="$SECONDS_TO_RUN" -max_len=64 \
    -timeout=60 -rss_limit_mb=4096 -detect_leaks=0 -artifact_prefix="$BUILD_DIR/artifacts/ifcdamage-" \
    -print_final_stats=1
