#!/usr/bin/env bash
# Starts the game in a virtual X display, saves a frame and checks it is a real picture.
set -euo pipefail
binary="$1"
[[ -x "$binary" ]] || { echo "no game binary at $binary"; exit 1; }
if ! "$binary" --help | grep -q -- --screenshot; then
  echo "screenshot check skipped: this build has no window yet"
  exit 0
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER \
  "$binary" --data-dir "$out/data" --frames 30 --screenshot "$out/shot.png"
"$binary" check-png "$out/shot.png" 1280 720
