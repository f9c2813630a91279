#!/usr/bin/env bash
# Installs, with apt, every Debian package the build, the program and the tests need: each library
# the build links by name (Open CASCADE's CMake files link fontconfig, freetype, FreeImage, X11 and
# OpenGL without pulling in their development packages), each tool it calls (sqlite3, xvfb-run).
# Only what is missing is installed; the package lists are refreshed only then.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-visualization-dev libocct-data-exchange-dev libocct-ocaf-dev libtbb-dev
  libfontconfig-dev libfreetype-dev libfreeimage-dev libx11-dev
  qt6-base-dev libqt6opengl6-dev libgl-dev libglx-dev libopengl-dev libglu1-mesa-dev libgl1-mesa-dri
  libxml2-dev libsqlite3-dev sqlite3
  xvfb xauth fonts-noto-cjk fonts-dejavu-core fonts-liberation2
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
