#!/usr/bin/env bash
# Installs what is missing, builds Quenlo (Release) and starts it, with an optional file to open.
# Usage: ./run.sh [file.ifc | template.xml]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build-release}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_TESTS=OFF
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Quenlo runtime_data

exec "$BUILD_DIR/bin/Quenlo" "$@"
