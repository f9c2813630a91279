#!/usr/bin/env bash
# Opens IFC files of many aggregation relations (bench/make_many_relations.py: "duplicates", a
# building that aggregates its storey through COUNT relations alike; "wide", COUNT sites each
# aggregating a building of its own) in Quenlo, unattended (the program closes once the model is
# read, shown and its IFC tree filled), on its own Xvfb display, pinned to the cores BENCH_CPUS
# names (by default those the script was started on), RUNS times each (5 by default). Prints a
# table: per kind and count the median wall time from start to exit, the median peak memory, and
# the milliseconds per thousand relations beyond the smallest file (linear growth keeps that
# column flat). A run still going after BOUND_SECONDS (600 by default) is stopped and shown as
# such.
# REFERENCE=<another Quenlo executable> times that one too, beside this build's.
# Usage: bench/run_ifc_relations_bench.sh [kinds, "duplicates wide" by default] [counts, "10000 100000 1000000"]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-5}
KINDS=${1:-duplicates wide}
COUNTS=${2:-10000 100000 1000000}
. bench/quenlo_display.sh
start_display

PROGRAMS=("$BUILD_DIR/bin/Quenlo")
[ -n "${REFERENCE:-}" ] && PROGRAMS+=("$REFERENCE")
printf '%-11s %8s  %-9s %10s %8s %22s\n' kind relations program "median s" "peak MB" "ms per 1000 beyond first"
for kind in $KINDS; do
    for program in "${PROGRAMS[@]}"; do
        first_count="" first_wall=""
        for count in $COUNTS; do
            file="$WORK/${kind}_$count.ifc"
            [ -f "$file" ] || python3 bench/make_many_relations.py "$file" "$count" "$kind"
            walls="" peaks=""
            for _ in $(seq "$RUNS"); do
                read -r wall _ peak < <(quenlo_run "$program" "$file")
                walls+="$wall "
                peaks+="$peak "
                # A bounded run says enough.
                [ "${wall:0:1}" = ">" ] && break
            done
            wall=$(printf '%s\n' $walls | median)
            peak=$(printf '%s\n' $peaks | median)
            per="-"
            if [ -z "$first_count" ]; then
                first_count=$count first_wall=$wall
            elif [ "${wall:0:1}" != ">" ]; then
                per=$(echo "scale=3; ($wall - $first_wall) * 1000000 / ($count - $first_count)" | bc)
            fi
            [ "$program" = "$BUILD_DIR/bin/Quenlo" ] && name=this || name=reference
            printf '%-11s %8s  %-9s %10s %8s %22s\n' "$kind" "$count" "$name" "$wall" "$peak" "$per"
        done
    done
done
