#!/usr/bin/env bash
# Builds the polyline offset fuzz target with clang (Debian package "clang") and runs it for a
# while. Usage: fuzz/run_offset_fuzz.sh [seconds, default 180]
# Seeds: a few polylines written by the target's own record format, and a few generated inputs
# ('G' and the bytes their choices are drawn from), made here in fuzz/corpus-offset/, which git
# ignores; crashes and differences between the shortcuts and the plain path go to
# $BUILD_DIR/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-180}
. fuzz/fuzzbuild.sh
fuzz_build fuzz_polylineoffset
mkdir -p fuzz/corpus-offset "$BUILD_DIR/artifacts"
python3 - fuzz/corpus-offset <<'PY'
import struct, sys, os
out = sys.argv[1]
shapes = {
    "l": ([(0, 0, 0), (10, 0, 0), (10, 10, 0)], 0),
    "square": ([(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0)], 1),
    "arcs": ([(0, 0, 0.5), (10, 0, -0.3), (10, 10, 1.0), (0, 10, 0)], 1),
    "beads": ([(0, -1.5, 0.3), (10, -1.5, 0.3), (20, -1.5, 0), (20, 1.5, 0.3), (10, 1.5, 0.3), (0, 1.5, 0)], 1),
}
for name, (verts, closed) in shapes.items():
    rec = struct.pack("<ddd", 1.0, 5.0, 3.0) + struct.pack("<IB", len(verts), closed)
    for x, y, b in verts:
        rec += struct.pack("<ddI", x, y, 0) + struct.pack("<ddd", b, -1.0, -1.0)
    open(os.path.join(out, name), "wb").write(rec)
rng = __import__("random").Random(90)
for k in range(16):
    open(os.path.join(out, "generated-%d" % k), "wb").write(b"G" + bytes(rng.randrange(256) for _ in range(400)))
PY
# Undefined behaviour found in the library stops the run like a crash.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
"$BUILD_DIR/bin/fuzz_polylineoffset" fuzz/corpus-offset -max_total_time="$SECONDS_TO_RUN" -max_len=20000 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
