#!/usr/bin/env bash
# Builds the polyline offset dump (bench/polylineoffset_dump.cpp) in the benchmark build and
# writes its output; with a reference file, compares the two and fails on any difference.
# Usage: bench/run_offset_dump.sh OUT [REFERENCE]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
OUT=${1:?output file}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" --target bench_polylineoffset_dump > /dev/null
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
