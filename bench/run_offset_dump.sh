#!/usr/bin/env bash
# Builds the polyline offset dump (bench/polylineoffset_dump.cpp) in the benchmark build and
# writes its output; with a reference file, compares the two and fails on any difference.
# Usage: bench/run_offset_dump.sh OUT [REFERENCE]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
OUT=${1:?output file}
bench_build bench_polylineoffset_dump
"$BUILD_DIR/bin/bench_polylineoffset_dump" "${GENERATED:-4000}" > "$OUT"
echo "$(grep -c '^case' "$OUT") cases, $(grep -c '^ polyline' "$OUT") polylines written to $OUT"
if [ $# -ge 2 ]; then
    if cmp -s "$OUT" "$2"; then
        echo "identical to $2"
    else
        echo "DIFFERENT from $2:"
        diff "$2" "$OUT" | head -40
        exit 1
    fi
fi
