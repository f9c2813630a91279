#!/usr/bin/env bash
# Opens a template that fans out to 1,000 posts (bench/make_template_fanout.py: four files of
# under 1.7 KB, each inserting the next ten times) in Quenlo, unattended (the program closes once
# the template is built and shown), on its own Xvfb display, pinned to the cores BENCH_CPUS names
# (by default those the script was started on). Prints, for each run, the wall time from start to
# exit and the CPU time the program used (user + system), and the median of each.
# REFERENCE=<another Quenlo executable> times that one too, run for run beside this build's.
# Usage: bench/run_template_fanout_bench.sh [runs, 5 by default] [fan-out, 10 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
FAN_OUT=${2:-10}
. bench/quenlo_display.sh

python3 bench/make_template_fanout.py "$WORK/template" "$FAN_OUT"
start_display

# "wall cpu" seconds of one unattended run of the program $1 on the fan-out.
run_once() {
    local start end
    start=$(date +%s.%N)
    QUENLO_EXIT_AFTER_OPEN=1 ZORV_REGISTRY_HKCU="$WORK/profile" taskset -c "$CPUS" \
        /usr/bin/time -f "%U %S" -o "$WORK/cpu" \
        "$1" --no-splash "$WORK/template/fanout_0.xml" > "$WORK/run.log" 2>&1 ||
        { echo "the program failed:" >&2; cat "$WORK/run.log" >&2; exit 1; }
    end=$(date +%s.%N)
    echo "$(echo "$end - $start" | bc) $(awk '{ print $1 + $2 }' "$WORK/cpu")"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

PROGRAMS=("$BUILD_DIR/bin/Quenlo")
[ -n "${REFERENCE:-}" ] && PROGRAMS+=("$REFERENCE")
declare -A WALL CPU
for _ in $(seq "$RUNS"); do
    for program in "${PROGRAMS[@]}"; do
        read -r wall cpu < <(run_once "$program")
        WALL[$program]+="$wall "
        CPU[$program]+="$cpu "
    done
done
echo "cores $CPUS, $((FAN_OUT * FAN_OUT * FAN_OUT)) posts"
for program in "${PROGRAMS[@]}"; do
    printf '%s: wall %s s, median %s s; CPU %s s, median %s s\n' "$program" \
        "${WALL[$program]% }" "$(printf '%s\n' ${WALL[$program]} | median)" \
        "${CPU[$program]% }" "$(printf '%s\n' ${CPU[$program]} | median)"
done
