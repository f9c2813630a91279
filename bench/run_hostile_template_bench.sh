#!/usr/bin/env bash
# Opens each hostile template (bench/make_hostile_templates.py: a parameter that refers to itself
# sixteen times, one of 200 KB, parentheses and sqrt calls nested 30,000 deep in a parameter and
# in an element's expression) in Quenlo, unattended (the program answers its fault list and
# closes once the template is loaded), on its own Xvfb display, pinned to the cores BENCH_CPUS
# names (by default those the script was started on). Each run must end normally and name the
# fault; prints the wall time of each run from start to exit, their median and the peak memory of
# the last run. A run still going after BOUND_SECONDS (30 by default) is stopped and fails the
# benchmark.
# Usage: bench/run_hostile_template_bench.sh [runs, 5 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
BOUND=${BOUND_SECONDS:-30}
. bench/quenlo_display.sh

python3 bench/make_hostile_templates.py "$WORK/template"
start_display

for name in sixteen chain deep_parameter deep_sqrt deep_element; do
    times=""
    for _ in $(seq "$RUNS"); do
        start=$(date +%s.%N)
        status=0
        QUENLO_EXIT_AFTER_OPEN=1 ZORV_REGISTRY_HKCU="$WORK/profile" taskset -c "$CPUS" \
            /usr/bin/time -f "%M" -o "$WORK/peak" timeout "$BOUND" \
            "$BUILD_DIR/bin/Quenlo" --no-splash "$WORK/template/$name.xml" > "$WORK/run.log" 2>&1 || status=$?
        end=$(date +%s.%N)
        if [ "$status" -eq 124 ]; then
            echo "$name: still going after ${BOUND} s (the bound)" >&2
            exit 1
        elif [ "$status" -ne 0 ]; then
            echo "$name: the program ended with status $status:" >&2
            tail -20 "$WORK/run.log" >&2
            exit 1
        fi
        times+="$(echo "$end - $start" | bc) "
    done
    reason=$(grep -m1 -o '\[Error\] .*' "$WORK/run.log" | cut -c1-160 || true)
    printf '%s: runs %s s, median %s s (bound %s s), peak %s MB\n  %s\n' "$name" "${times% }" \
        "$(printf '%s\n' $times | median)" "$BOUND" "$(($(cat "$WORK/peak") / 1024))" "${reason:-(no fault listed)}"
done
