#!/usr/bin/env bash
# Builds the polyline offset benchmark in an optimised build without sanitizers and runs it on
# the shapes in the shared data folder (offset/) and on regular polygons: the times, then each
# case once more under callgrind for the instructions of one offset (deterministic; one thread),
# printed beside its times.
# Usage: bench/run_offset_bench.sh [runs per case, default 5] [shape] [vertices] [inward|outward]
# INSTRUCTIONS=0 leaves callgrind out; LIBRARY=dir runs against the ZorvDbLib built in dir.
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
bench_build bench_polylineoffset
BENCH="$BUILD_DIR/bin/bench_polylineoffset"
if [ -n "${LIBRARY:-}" ]; then
    export LD_LIBRARY_PATH="$LIBRARY${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi
TIMES=$(mktemp)
trap 'rm -f "$TIMES"' EXIT
"$BENCH" "${1:-5}" "${@:2}" | tee "$TIMES"
[ "${INSTRUCTIONS:-1}" = 0 ] && exit 0
if ! command -v valgrind > /dev/null; then
    echo "valgrind not installed: no instruction counts"
    exit 0
fi
echo
OUT=$(mktemp -d)
trap 'rm -rf "$TIMES" "$OUT"' EXIT
RUNS=3
# The cases the timing run made, one under callgrind at a time; each case's line again, with its
# instructions per offset beside its times.
printf "%-15s %6s %-8s %12s %12s %16s\n" shape n side "median ms" "min ms" "instructions"
awk 'NR > 1 && $3 ~ /^(inward|outward)$/ {print $1, $2, $3, $4, $5}' "$TIMES" | while read -r shape n side median min; do
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$OUT/cg" \
        "$BENCH" "$RUNS" "$shape" "$n" "$side" > /dev/null 2>&1
    total=$(awk '/^(summary|totals):/ {print $2; exit}' "$OUT/cg")
    printf "%-15s %6s %-8s %12s %12s %16d\n" "$shape" "$n" "$side" "$median" "$min" $(( total / RUNS ))
done
