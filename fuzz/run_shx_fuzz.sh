#!/usr/bin/env bash
# Builds the SHX font fuzz target with clang and runs it for a while.
# Usage: fuzz/run_shx_fuzz.sh [seconds, default 180]
# Seeds are the stroke fonts of data/font and of the shared test data (Hershey shape and unifont
# files, the ezdxf unifont files), each behind a two-byte header and a short text (see
# shxfont_fuzz.cpp), written into fuzz/corpus-shx/, which git ignores; crashes are written to
# $BUILD_DIR/artifacts/.
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/.."
SECONDS_TO_RUN=${1:-180}
. fuzz/fuzzbuild.sh
SHARED=${ZORV_SHARED_DATA:-../shared/data}
fuzz_build fuzz_shxfont
mkdir -p fuzz/corpus-shx "$BUILD_DIR/artifacts"
seed() { # seed <mode byte> <text> <font file>
  local name
  name="fuzz/corpus-shx/$(basename "$3").$1"
  [ -e "$name" ] && return
  { printf "\\x$(printf %02x "$1")\\x$(printf %02x "${#2}")%s" "$2"; cat "$3"; } > "$name"
}
for f in data/font/*.shx; do
  case "$f" in
    */KOSDICHS.shx) seed 2 $'\xc7\xd1\xb1\xdb' "$f"; seed 67 $'\xc7\xd1' "$f" ;;
    *) seed 1 "Zorv 123 %%d%%p" "$f"; seed 77 "AZ az" "$f" ;;
  esac
done
for f in "$SHARED"/shx/ezdxf/iso3098.shx "$SHARED"/shx/hershey/hershey_greek.shx; do
  [ -e "$f" ] && seed 1 "Zorv %%c 123" "$f"
done
"$BUILD_DIR/bin/fuzz_shxfont" fuzz/corpus-shx -max_total_time="$SECONDS_TO_RUN" -max_len=40000 \
    -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$BUILD_DIR/artifacts/" -print_final_stats=1
