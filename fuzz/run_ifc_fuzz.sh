#!/usr/bin/env bash
# Builds the IFC fuzz targets with clang and runs each for a while.
# Usage: fuzz/run_ifc_fuzz.sh [seconds per target, default 120]
# Seed corpora (the test fixtures and the small sample files) are copied into fuzz/corpus-*/,
# which git ignores; crashes are written to $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET=${1:-120}
. fuzz/fuzzbuild.sh
DATA=${ZORV_SHARED_DATA:-$(cd .. && pwd)/shared/data}
fuzz_build fuzz_stepparser fuzz_expressschema fuzz_stepstring

mkdir -p fuzz/corpus-stepparser fuzz/corpus-expressschema fuzz/corpus-stepstring "$BUILD_DIR/artifacts"
cp -n tests/fixtures/ifc/*.ifc fuzz/corpus-stepparser/ 2>/dev/null || true
for f in BathroomWindow.ifc revit2011_wall1.ifc acad2010_walls.ifc; do
  [ -f "$DATA/ifc/$f" ] && cp -n "$DATA/ifc/$f" fuzz/corpus-stepparser/ || true
done
# Pieces of the schema as seeds: whole schema files are too large for single runs.
if [ ! -f fuzz/corpus-expressschema/seed-000 ]; then
  split -l 60 -a 3 -d data/IFC2X3_TC1.exp fuzz/corpus-expressschema/seed-
fi
printf 'Caf\\X\\E9' > fuzz/corpus-stepstring/a
printf 'x\\X2\\0041\\X0\\y\\X4\\0001F600\\X0\\z\\PE\\\\S\\i\\\\' > fuzz/corpus-stepstring/b

run() {
  local target=$1 corpus=$2; shift 2
  echo "== $target for ${SECONDS_PER_TARGET}s"
  "$BUILD_DIR/bin/$target" "$corpus" -max_total_time="$SECONDS_PER_TARGET" -timeout=10 \
      -rss_limit_mb=4096 -max_len=16384 -artifact_prefix="$BUILD_DIR/artifacts/$target-" -print_final_stats=1 "$@" 2>&1 |
    grep -E 'stat::|ERROR|SUMMARY|Done|crash|leak|timeout' || true
}
run fuzz_stepparser fuzz/corpus-stepparser -dict=fuzz/step.dict
run fuzz_expressschema fuzz/corpus-expressschema
run fuzz_stepstring fuzz/corpus-stepstring -dict=fuzz/step.dict
ls "$BUILD_DIR/artifacts"
