# Sourced (not run) by the benchmarks that time Quenlo on an X display of its own, from the
# project's root: sets CPUS, the cores the program and its X server are pinned to (BENCH_CPUS, else
# the cores the benchmark itself was started on, e.g. by `taskset -c 6,7`: a fixed default would
# move the runs off those cores onto whatever else is busy there), builds Quenlo optimised and
# without sanitizers in BUILD_DIR
# (build-bench by default), makes a temporary folder WORK that goes at exit with the display, and
# defines start_display, which starts Xvfb on a free display number, pinned to CPUS, with any extra
# arguments given (e.g. -fbdir), exports DISPLAY and waits until the server answers; quenlo_run,
# which times one unattended run; and median.
CPUS=${BENCH_CPUS:-$(taskset -cp $$ | sed 's/.*: *//')}
. bench/benchbuild.sh
bench_build Quenlo runtime_data

WORK=$(mktemp -d)
XVFB_PID=""
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# "wall cpu peak" of one unattended run of the Quenlo executable $1 on the file $2, pinned to CPUS:
# seconds from start to exit, seconds of CPU (user + system), peak memory in MB; its output is
# left in $WORK/run.log. A run that fails stops the benchmark; one still going after BOUND_SECONDS
# (600 by default) is stopped and given as ">BOUND - -".
quenlo_run() {
    local start end status=0
    start=$(date +%s.%N)
    QUENLO_EXIT_AFTER_OPEN=1 ZORV_REGISTRY_HKCU="$WORK/profile" taskset -c "$CPUS" \
        /usr/bin/time -f "%U %S %M" -o "$WORK/time" timeout "${BOUND_SECONDS:-600}" \
        "$1" --no-splash "$2" > "$WORK/run.log" 2>&1 || status=$?
    end=$(date +%s.%N)
    if [ "$status" -eq 124 ]; then
        echo ">${BOUND_SECONDS:-600} - -"
        return
    elif [ "$status" -ne 0 ]; then
        echo "$1 on $2: the program ended with status $status:" >&2
        tail -20 "$WORK/run.log" >&2
        exit 1
    fi
    awk -v wall="$(echo "$end - $start" | bc)" 'END { printf "%.2f %.2f %d\n", wall, $1 + $2, $3 / 1024 }' "$WORK/time"
}

start_display() {
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    taskset -c "$CPUS" Xvfb ":$n" -screen 0 1600x1000x24 "$@" -nolisten tcp > /dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
}
