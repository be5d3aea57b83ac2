#!/usr/bin/env bash
# Redraws the committed desktop icon, packaging/downbeat-dojo.svg, from the game's own drawing
# code (frontend/AppIcon) with a built game; the build draws the 256 px PNG with the same command.
# Usage: scripts/make-icon.sh [GAME_BINARY]   (default build/release/src/app/downbeat)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/release/src/app/downbeat}"
[[ -x "$binary" ]] || { echo "no game binary at $binary: build it first (README, Building by hand)"; exit 1; }
SDL_VIDEODRIVER=offscreen "$binary" icon --svg packaging/downbeat-dojo.svg
