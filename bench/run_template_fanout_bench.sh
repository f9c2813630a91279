#!/usr/bin/env bash
# Opens a template that fans out (bench/make_template_fanout.py: one file per level, each
# inserting the next FAN-OUT times, the last inserting a post part: FAN-OUT^LEVELS posts) in
# Quenlo, unattended (the program closes once the template is built and shown, or refused), on
# its own Xvfb display, pinned to the cores BENCH_CPUS names (by default those the script was
# started on). Prints, for each run, the wall time from start to exit, the CPU time the program
# used (user + system) and its peak memory, the median of each, and whether the template was
# refused for making too many parts. 10 and 4 give ten thousand posts; 10 and 6 a million, which
# is refused.
# REFERENCE=<another Quenlo executable> times that one too, run for run beside this build's.
# Usage: bench/run_template_fanout_bench.sh [runs, 5 by default] [fan-out, 10 by default] [levels, 3 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
FAN_OUT=${2:-10}
LEVELS=${3:-3}
. bench/quenlo_display.sh

python3 bench/make_template_fanout.py "$WORK/template" "$FAN_OUT" "$LEVELS"
start_display

PROGRAMS=("$BUILD_DIR/bin/Quenlo")
[ -n "${REFERENCE:-}" ] && PROGRAMS+=("$REFERENCE")
declare -A WALL CPU PEAK REFUSED
for _ in $(seq "$RUNS"); do
    for program in "${PROGRAMS[@]}"; do
        read -r wall cpu peak < <(quenlo_run "$program" "$WORK/template/fanout_0.xml")
        WALL[$program]+="$wall "
        CPU[$program]+="$cpu "
        PEAK[$program]+="$peak "
        REFUSED[$program]=$(grep -c "개보다 많이 만들므로" "$WORK/run.log" || true)
    done
done
echo "cores $CPUS, $FAN_OUT^$LEVELS posts"
for program in "${PROGRAMS[@]}"; do
    printf '%s: wall %s s, median %s s; CPU %s s, median %s s; peak %s MB, median %s MB; %s\n' "$program" \
        "${WALL[$program]% }" "$(printf '%s\n' ${WALL[$program]} | median)" \
        "${CPU[$program]% }" "$(printf '%s\n' ${CPU[$program]} | median)" \
        "${PEAK[$program]% }" "$(printf '%s\n' ${PEAK[$program]} | median)" \
        "$([ "${REFUSED[$program]}" != 0 ] && echo refused || echo built)"
done
