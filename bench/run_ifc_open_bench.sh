#!/usr/bin/env bash
# Builds the IFC opening benchmark in an optimised build without sanitizers and runs it on each
# file given (when none are: the shared sample files and generated steel frames of 5,000
# hollow-section beams, bench/make_hollow_beams.py, sharing nothing, one profile definition per
# section and one body per section and length), one process per file so that the peak
# memory is the file's own. One JSON line per file (medians of BENCH_RUNS runs, 3 by default):
# the milliseconds of each stage, "meshed" from the start of the open to the model triangulated
# for display, the peak memory then ("peak_meshed_mb") and at the end ("peak_rss_mb").
# The display stage needs an X display: without DISPLAY the script runs under xvfb-run, unless
# BENCH_NO_DISPLAY is set (then the display stage is left out). BENCH_NO_BUILD skips the build.
# With "profile-polylines" instead of files: columns sharing one profile whose outline is a
# polyline of 1,000, 10,000 and 100,000 points (bench/make_profile_polyline.py, 60 columns by
# default, PROFILE_COLUMNS), then a table of the milliseconds to meshed per point count and per
# thousand points (linear growth keeps the last column flat); BOUND_SECONDS bounds each file.
# Usage: bench/run_ifc_open_bench.sh [FILE... | profile-polylines]
set -euo pipefail
cd "$(dirname "$0")/.."
. bench/benchbuild.sh
RUNS=${BENCH_RUNS:-3}
if [ -z "${BENCH_NO_BUILD:-}" ]; then
    bench_build bench_ifcopen runtime_data
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${BENCH_NO_DISPLAY:-}" ] && command -v xvfb-run > /dev/null; then
    BENCH_NO_BUILD=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$@"
fi
if [ "${1:-}" = profile-polylines ]; then
    PROFILES=$(mktemp -d)
    trap 'rm -rf "$PROFILES"' EXIT
    for points in 1000 10000 100000; do
        python3 bench/make_profile_polyline.py "$PROFILES/profile_polyline_$points.ifc" "$points" \
            "${PROFILE_COLUMNS:-60}"
        # A file whose runs do not end within BOUND_SECONDS (600 by default) is stopped, and the
        # larger ones are left out.
        if ! timeout "${BOUND_SECONDS:-600}" "$BUILD_DIR/bin/bench_ifcopen" "$PROFILES/profile_polyline_$points.ifc" \
            "$RUNS" > "$PROFILES/result"; then
            echo "$points points: not meshed within ${BOUND_SECONDS:-600} s ($RUNS runs)"
            break
        fi
        tee -a "$PROFILES/results" < "$PROFILES/result"
    done
    echo "points  columns  shown  meshed_ms  ms_per_1000_points"
    python3 - "$PROFILES/results" "${PROFILE_COLUMNS:-60}" <<'PY'
import json, re, sys
for line in open(sys.argv[1]):
    r = json.loads(line)
    points = int(re.search(r"_(\d+)\.ifc$", r["file"]).group(1))
    meshed = r["ms"]["meshed"]
    print("%6d  %7s  %5d  %9.1f  %18.2f" % (points, sys.argv[2], r["shown"], meshed, meshed * 1000.0 / points))
PY
    exit 0
fi
if [ "$#" -eq 0 ]; then
    SHARED=${ZORV_SHARED_DATA:-$(cd .. && pwd)/shared/data}
    BEAMS=$(mktemp -d)
    trap 'rm -rf "$BEAMS"' EXIT
    python3 bench/make_hollow_beams.py "$BEAMS/hollow_beams_5000.ifc" 5000
    python3 bench/make_hollow_beams.py "$BEAMS/hollow_beams_profile_5000.ifc" 5000 profile
    python3 bench/make_hollow_beams.py "$BEAMS/hollow_beams_mapped_5000.ifc" 5000 mapped
    set -- "$SHARED"/ifc/*.ifc "$BEAMS"/hollow_beams_5000.ifc "$BEAMS"/hollow_beams_profile_5000.ifc \
        "$BEAMS"/hollow_beams_mapped_5000.ifc
fi
for file in "$@"; do
    "$BUILD_DIR/bin/bench_ifcopen" "$file" "$RUNS" || true
done
