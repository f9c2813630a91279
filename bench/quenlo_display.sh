# Sourced (not run) by the benchmarks that time Quenlo on an X display of its own, from the
# project's root: sets CPUS, the cores the program and its X server are pinned to (BENCH_CPUS, else
# the cores the benchmark itself was started on, e.g. by `taskset -c 6,7`: a fixed default would
# move the runs off those cores onto whatever else is busy there), builds Quenlo optimised and
# without sanitizers in BUILD_DIR
# (build-bench by default), makes a temporary folder WORK that goes at exit with the display, and
# defines start_display, which starts Xvfb on a free display number, pinned to CPUS, with any extra
# arguments given (e.g. -fbdir), exports DISPLAY and waits until the server answers.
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

start_display() {
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    taskset -c "$CPUS" Xvfb ":$n" -screen 0 1600x1000x24 "$@" -nolisten tcp > /dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
}
