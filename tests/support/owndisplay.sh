#!/usr/bin/env bash
# Runs a test program on an X display of its own: a new Xvfb on the first free display number (the
# server takes the number itself, so programs started together never meet on one display), stopped
# when the program ends. The view programs need a real X window each (OpenGL under Xvfb's software
# renderer); with a server apiece they run side by side instead of taking turns on one display.
# Usage: owndisplay.sh <program> [arguments...]
set -euo pipefail

dir=$(mktemp -d "${TMPDIR:-/tmp}/owndisplay.XXXXXX")
server=
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$dir/number" >"$dir/log" 2>&1 &
server=$!
number=
read -r number <"$dir/number" || true
if [ -z "$number" ]; then
  echo "owndisplay.sh: Xvfb did not start:" >&2
  cat "$dir/log" >&2
  exit 1
fi

status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
