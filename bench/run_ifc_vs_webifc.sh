#!/usr/bin/env bash
# Opening IFC files to meshed, ours against web-ifc 0.0.81 (OpenModel + StreamAllMeshes on one
# thread, bench/webifc_open.mjs), interleaved run by run on the same two pinned cores under the
# bench lock, each run in a fresh process: ours is bench/run_ifc_open_bench.sh with one run and
# no display stage (its "meshed" time: open, bodies, presentations, triangulation). Prints a
# table: per file the medians of both, their ratio, and each side's largest peak memory.
# Files: those given, else the shared samples and generated frames of hollow-section beams
# (bench/make_hollow_beams.py): 5,000 beams that share nothing, 5,000 that share one profile
# definition per section ("profile") and 5,000 that place one body per section and length
# ("mapped"); then the growth run, 1,000, 2,000, 4,000 and 8,000 beams sharing profiles, after
# whose table comes each size's time per 1,000 beams against the smallest's (1.00: linear).
# web-ifc is installed with npm into a temporary folder (or taken from WEBIFC_DIR).
# Usage: bench/run_ifc_vs_webifc.sh [FILE...]   (BENCH_RUNS: runs per side, 5 by default;
# BENCH_CORES: the cores, 0,1 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${BENCH_RUNS:-5}
CORES=${BENCH_CORES:-0,1}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if [ -z "${WEBIFC_DIR:-}" ]; then
    WEBIFC_DIR="$WORK/webifc"
    mkdir -p "$WEBIFC_DIR"
    (cd "$WEBIFC_DIR" && npm init -y > /dev/null && npm install --silent web-ifc@0.0.81 > /dev/null)
fi
# Builds ours once (unless BENCH_NO_BUILD is set).
if [ -z "${BENCH_NO_BUILD:-}" ]; then
    BENCH_NO_DISPLAY=1 BENCH_RUNS=1 bench/run_ifc_open_bench.sh /dev/null > /dev/null 2>&1 || true
fi
if [ "$#" -eq 0 ]; then
    SHARED=${ZORV_SHARED_DATA:-$(cd .. && pwd)/shared/data}
    python3 bench/make_hollow_beams.py "$WORK/hollow_beams_5000.ifc" 5000
    python3 bench/make_hollow_beams.py "$WORK/hollow_beams_profile_5000.ifc" 5000 profile
    python3 bench/make_hollow_beams.py "$WORK/hollow_beams_mapped_5000.ifc" 5000 mapped
    set -- "$SHARED"/ifc/*.ifc "$WORK"/hollow_beams_5000.ifc "$WORK"/hollow_beams_profile_5000.ifc \
        "$WORK"/hollow_beams_mapped_5000.ifc
    for count in 1000 2000 4000 8000; do
        python3 bench/make_hollow_beams.py "$WORK/hollow_beams_profile_growth_$count.ifc" "$count" profile
        set -- "$@" "$WORK/hollow_beams_profile_growth_$count.ifc"
    done
fi

RESULTS="$WORK/results.jsonl"
run_all() {
    for file in "$@"; do
        for run in $(seq "$RUNS"); do
            BENCH_NO_BUILD=1 BENCH_NO_DISPLAY=1 BENCH_RUNS=1 taskset -c "$CORES" bench/run_ifc_open_bench.sh "$file" |
                sed 's/^/{"side": "ours", "line": /; s/$/}/' >> "$RESULTS" || true
            taskset -c "$CORES" node bench/webifc_open.mjs "$WEBIFC_DIR" "$file" |
                sed 's/^/{"side": "web-ifc", "line": /; s/$/}/' >> "$RESULTS" || true
        done
    done
}
export -f run_all
export RUNS CORES RESULTS WEBIFC_DIR
flock /tmp/bench.lock bash -c 'run_all "$@"' run_all "$@"

python3 - "$RESULTS" <<'PY'
import json, re, statistics, sys
rows = {}
for text in open(sys.argv[1]):
    try:
        entry = json.loads(text)
    except ValueError:
        continue
    line = entry["line"]
    side = rows.setdefault(line["file"], {}).setdefault(entry["side"], {"ms": [], "mb": []})
    if entry["side"] == "ours":
        if "ms" not in line or "meshed" not in line["ms"]:
            continue
        side["ms"].append(line["ms"]["meshed"])
        side["mb"].append(line["peak_rss_mb"])
    else:
        side["ms"].append(line["ms"])
        side["mb"].append(line["peak_rss_mb"])
print("| file | ours ms | web-ifc ms | ratio | ours peak MB | web-ifc peak MB |")
print("|---|--:|--:|--:|--:|--:|")
for name, sides in rows.items():
    ours, web = sides.get("ours"), sides.get("web-ifc")
    if not ours or not ours["ms"] or not web or not web["ms"]:
        print("| %s | %s | %s | | | |" % (name, "failed" if not ours or not ours["ms"] else "",
                                          "failed" if not web or not web["ms"] else ""))
        continue
    a, b = statistics.median(ours["ms"]), statistics.median(web["ms"])
    print("| %s | %.0f | %.0f | %.2fx | %.0f | %.0f |" % (name, a, b, a / b, max(ours["mb"]), max(web["mb"])))
# Growth: the medians per 1,000 beams of each size of a run, against the smallest size's.
growth = {}
for name, sides in rows.items():
    match = re.fullmatch(r"(.*_growth)_(\d+)\.ifc", name)
    if match:
        growth.setdefault(match.group(1), []).append((int(match.group(2)), sides))
for run, sizes in growth.items():
    sizes.sort()
    print()
    print("| %s: beams | ours ms | ours ms per 1,000 | x linear | web-ifc ms | web-ifc ms per 1,000 | x linear |" % run)
    print("|--:|--:|--:|--:|--:|--:|--:|")
    first = {}
    for count, sides in sizes:
        cells = []
        for side in ("ours", "web-ifc"):
            times = sides.get(side, {}).get("ms")
            if not times:
                cells += ["failed", "", ""]
                continue
            per = statistics.median(times) * 1000.0 / count
            first.setdefault(side, per)
            cells += ["%.0f" % statistics.median(times), "%.1f" % per, "%.2f" % (per / first[side])]
        print("| %d | %s |" % (count, " | ".join(cells)))
PY
