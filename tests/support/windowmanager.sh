#!/usr/bin/env bash
# Runs a test program with a window manager (openbox) on its display, as a desktop user has one.
# Without openbox the program runs alone, and its tests that need a window manager skip.
# ZORV_TEST_WINDOW_MANAGER tells them one is starting, to be waited for.
# Usage: windowmanager.sh <program> [arguments...]   (DISPLAY set, e.g. by owndisplay.sh)
set -euo pipefail

wm=
if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  export ZORV_TEST_WINDOW_MANAGER=1
fi
status=0
"$@" || status=$?
if [ -n "$wm" ]; then
  kill "$wm" 2>/dev/null || true
  wait "$wm" 2>/dev/null || true
fi
exit "$status"
