#!/usr/bin/env bash
# Starts the game in a virtual X display with its real window, renderer and sound path, saves
# the last of 30 frames and checks it is a real picture of the window's size.
set -euo pipefail
binary="$1"
[[ -x "$binary" ]] || { echo "no game binary at $binary"; exit 1; }
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The GPU driver (Mesa) and SDL's D-Bus connection keep start-up allocations until the process
# ends, which LeakSanitizer reports from modules it cannot name. Leak checking is off for this
# one run only; the unit tests check our own code for leaks headless.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER \
  "$binary" --data-dir "$out/data" --frames 30 --screenshot "$out/shot.png"
"$binary" check-png "$out/shot.png" 1280 720
# DOJO_SCREENSHOT_COPY=FILE keeps the picture (to look at it, or as a CI artifact).
if [[ -n "${DOJO_SCREENSHOT_COPY:-}" ]]; then cp "$out/shot.png" "$DOJO_SCREENSHOT_COPY"; fi
