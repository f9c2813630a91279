#!/usr/bin/env bash
# Installs what is missing, builds Quenlo (Release) and starts it on a file: the one given, or
# the sample house beside the program when none is.
# Usage: ./run.sh [file.ifc | template.xml] [--no-splash]
set -euo pipefail
# File arguments are taken relative to the folder the command was given in.
args=()
for arg in "$@"; do
  case "$arg" in
    -*|/*) args+=("$arg") ;;
    *) args+=("$PWD/$arg") ;;
  esac
done
set -- ${args[@]+"${args[@]}"}
cd "$(dirname "$0")"
./scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Quenlo runtime_data

if [ $# -eq 0 ] || { [ $# -eq 1 ] && [ "$1" = "--no-splash" ]; }; then
  set -- "$@" "$BUILD_DIR/bin/Sample/quenlo_sample.ifc"
fi
exec "$BUILD_DIR/bin/Quenlo" "$@"
