#!/usr/bin/env bash
# Starts Quenlo on an IFC file under its own Xvfb display and measures how long after the start
# the first frame that shows the loaded model is on the screen. Xvfb keeps its screen in a file
# (-fbdir), which is read and summed about every 5 ms; the model is taken as shown at the first
# sample that equals the screen once it has settled (changed from the empty screen, then no
# change for 3 s while the program itself is idle: it used under 0.1 s of CPU in the last second;
# or the time limit). A program busy building its display does not repaint, so an unchanged
# screen alone is not enough. Prints one JSON line (with the program's peak resident
# memory then); with SHOTS_DIR set, keeps the settled
# screen and one screen per second before it there as PNG files.
# The program and its X server run on the cores BENCH_CPUS names (by default those the script was
# started on); the sampling runs on the machine's other cores when it has any, so that it takes no
# time from the program.
# Needs Xvfb, python3 and xdpyinfo (x11-utils); ImageMagick's convert for SHOTS_DIR.
# Usage: bench/run_ifc_first_frame.sh FILE [time limit in seconds, 60 by default]
set -euo pipefail
cd "$(dirname "$0")/.."
FILE=$(realpath "$1")
LIMIT=${2:-60}
. bench/quenlo_display.sh

start_display -fbdir "$WORK"

python3 - "$BUILD_DIR/bin/Quenlo" "$FILE" "$LIMIT" "$WORK" "${SHOTS_DIR:-}" "$CPUS" <<'PY'
import json, mmap, os, shutil, subprocess, sys, time, zlib

program, path, limit, work, shots, cpus = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5], sys.argv[6]

def cpu_set(text):
    # "0,1" or "0-3,6" as a set of core numbers.
    cores = set()
    for part in text.split(","):
        first, _, last = part.partition("-")
        cores.update(range(int(first), int(last or first) + 1))
    return cores

program_cores = cpu_set(cpus)
others = os.sched_getaffinity(0) - program_cores
if others:
    os.sched_setaffinity(0, others)
screen_file = os.path.join(work, "Xvfb_screen0")
with open(screen_file, "rb") as f:
    screen = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)

def grab():
    return zlib.adler32(screen)

TICKS = os.sysconf("SC_CLK_TCK")

def cpu_seconds(pid):
    # User and system time of every thread of the process so far.
    try:
        with open("/proc/%d/stat" % pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS
    except (OSError, IndexError, ValueError):
        return 0.0

def idle(now):
    # Under 0.1 s of CPU over the last second.
    past = [c for t, c in cpu_samples if now - t >= 1.0]
    return bool(past) and cpu_samples[-1][1] - past[-1] < 0.1

initial = grab()
samples = []          # (seconds after start, sum)
kept = {}             # whole second -> copy of the screen, for SHOTS_DIR
settled_copy = None
last = None
stable_since = 0.0
start = time.monotonic()
cpu_samples = [(0.0, 0.0)]
app = subprocess.Popen(["taskset", "-c", cpus, program, path, "--no-splash"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
while True:
    t = time.monotonic() - start
    s = grab()
    samples.append((t, s))
    if s != last:
        last = s
        stable_since = t
        if shots:
            settled_copy = bytes(screen)
    if shots and int(t) not in kept:
        kept[int(t)] = bytes(screen)
    if t - cpu_samples[-1][0] >= 0.1:
        cpu_samples.append((t, cpu_seconds(app.pid)))
    if (last != initial and t - stable_since > 3.0 and idle(t)) or t > limit or app.poll() is not None:
        break
    time.sleep(0.005)
running = app.poll() is None
# The program's peak resident memory so far (it is still running when the model has settled).
peak_mb = None
try:
    with open("/proc/%d/status" % app.pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                peak_mb = round(int(line.split()[1]) / 1024.0, 1)
except OSError:
    pass
if running:
    app.kill()
    app.wait()
first = next((t for t, s in samples if s == last), 0.0)
if shots:
    os.makedirs(shots, exist_ok=True)
    base = os.path.splitext(os.path.basename(path))[0]
    def save(data, name):
        raw = os.path.join(work, "shot.xwd")
        with open(raw, "wb") as out:
            out.write(data)
        subprocess.run(["convert", "xwd:" + raw, os.path.join(shots, name)], check=False)
    if settled_copy is not None:
        save(settled_copy, base + "_settled.png")
    for second, data in sorted(kept.items()):
        if second <= stable_since:
            save(data, "%s_t%03ds.png" % (base, second))
print(json.dumps({"file": os.path.basename(path), "first_model_frame_s": round(first, 3),
                  "settled_at_s": round(stable_since, 3), "samples": len(samples), "running": running,
                  "peak_mb": peak_mb}))
PY
