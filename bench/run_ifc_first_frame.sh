#!/usr/bin/env bash
# Starts Quenlo on an IFC file under its own Xvfb display and measures how long after the start
# the first frame that shows the loaded model is on the screen. The screen is grabbed every
# 0.1 s; the model is taken as shown at the first grab that equals the screen once it has
# settled (changed from the empty screen, then no change for 3 s; or the time limit). Prints one JSON line and keeps the settled
# screenshot (and one grab per second before it) in SHOTS_DIR when it is set.
# Usage: bench/run_ifc_first_frame.sh FILE [time limit in seconds, 60 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
FILE=$(realpath "$1")
LIMIT=${2:-60}
BUILD_DIR=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_SANITIZE=OFF \
      -DZORV_BUILD_BENCH=ON -DZORV_BUILD_TESTS=OFF > /dev/null
cmake --build "$BUILD_DIR" -j4 --target Quenlo runtime_data > /dev/null

WORK=$(mktemp -d)
APP_PID=""
XVFB_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2> /dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2> /dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A free display number.
N=90
while [ -e "/tmp/.X11-unix/X$N" ] || [ -e "/tmp/.X$N-lock" ]; do N=$((N + 1)); done
Xvfb ":$N" -screen 0 1600x1000x24 -nolisten tcp > /dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$N"
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done

now() { date +%s.%N; }
START=$(now)
"$BUILD_DIR/bin/Quenlo" "$FILE" --no-splash > "$WORK/app.log" 2>&1 &
APP_PID=$!

declare -a TIMES SUMS
last=""
initial=""
stable_since=""
i=0
while :; do
    t=$(now)
    elapsed=$(echo "$t - $START" | bc)
    xwd -root -silent > "$WORK/grab.xwd" 2> /dev/null || true
    sum=$(md5sum < "$WORK/grab.xwd" | cut -d' ' -f1)
    [ -z "$initial" ] && initial=$sum
    TIMES[$i]=$elapsed
    SUMS[$i]=$sum
    if [ -n "${SHOTS_DIR:-}" ] && [ $((i % 10)) -eq 0 ]; then
        mkdir -p "$SHOTS_DIR"
        cp "$WORK/grab.xwd" "$WORK/grab_$i.xwd"
    fi
    if [ "$sum" != "$last" ]; then
        last=$sum
        stable_since=$elapsed
        cp "$WORK/grab.xwd" "$WORK/settled.xwd"
    fi
    i=$((i + 1))
    # Settled: changed from the empty screen, then unchanged for 3 s.
    if { [ "$last" != "$initial" ] && [ "$(echo "$elapsed - $stable_since > 3" | bc)" = 1 ]; } || [ "$(echo "$elapsed > $LIMIT" | bc)" = 1 ]; then
        break
    fi
    kill -0 "$APP_PID" 2> /dev/null || break
    sleep 0.1
done

first=""
for k in $(seq 0 $((i - 1))); do
    if [ "${SUMS[$k]}" = "$last" ]; then first=${TIMES[$k]}; break; fi
done
if [ -n "${SHOTS_DIR:-}" ]; then
    base=$(basename "$FILE" .ifc)
    convert "xwd:$WORK/settled.xwd" "$SHOTS_DIR/${base}_settled.png"
    for g in "$WORK"/grab_*.xwd; do
        [ -e "$g" ] || continue
        k=${g##*_}; k=${k%.xwd}
        convert "xwd:$g" "$SHOTS_DIR/${base}_t$(printf '%05.1f' "${TIMES[$k]}")s.png"
    done
fi
running=$(kill -0 "$APP_PID" 2> /dev/null && echo true || echo false)
printf '{"file": "%s", "first_model_frame_s": %.2f, "settled_at_s": %.2f, "running": %s}\n' \
    "$(basename "$FILE")" "${first:-0}" "$stable_since" "$running"
