#!/usr/bin/env bash
# Installs the Debian packages the game, its tests and its tools need; skips what is present.
# Usage: scripts/install-deps.sh [--bench]   (--bench: the tools benchmarks and terminal
# screenshots use as well)
set -euo pipefail

packages=(
  cmake g++ make pkg-config git clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libmpg123-dev libsndfile1-dev libsoxr-dev libxxhash-dev libpugixml-dev libsqlite3-dev
  libmsgpack-cxx-dev libcurl4-openssl-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libmp3lame-dev
  fonts-dejavu-core xvfb xauth
  desktop-file-utils appstream dpkg-dev
)
if [[ "${1:-}" == "--bench" ]]; then
  packages+=(mpg123 lame aubio-tools sound-theme-freedesktop time imagemagick)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
