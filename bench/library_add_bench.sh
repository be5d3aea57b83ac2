#!/usr/bin/env bash
# Speed of the Your Music hooks on a 4-minute MP3 made here (a synthesized drum loop, encoded
# with lame in a temporary folder; no audio is committed):
#   - `library add` from an empty cache vs. real time            target >= 300x
#   - `autoplay --track` from an empty cache vs. real time       target >= 250x
#   - `autoplay --track` with the analysis cached vs. real time  target >= 400x
#
# and, when bench/custom_tracks_bench is built beside it (-DDOJO_BUILD_BENCH=ON), the Your Music
# screen's figures on the same MP3 and a folder of 12 copies of it (see custom_tracks_bench.cpp).
#
#   bench/library_add_bench.sh [path/to/downbeat]   (default: build/release/src/app/downbeat)
set -euo pipefail

downbeat=${1:-build/release/src/app/downbeat}
[[ -x $downbeat ]] || { echo "no downbeat binary at $downbeat" >&2; exit 1; }
command -v lame >/dev/null || { echo "lame is needed to make the MP3" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=240

# Kick on every beat at 126 bpm, a hat on the off-beats, a little noise: a beat to find.
python3 - "$work/loop.wav" "$seconds" <<'PY'
import math, random, struct, sys, wave
path, seconds = sys.argv[1], int(sys.argv[2])
rate, bpm = 44100, 126.0
beat = rate * 60 / bpm
random.seed(7)
frames = bytearray()
for i in range(rate * seconds):
    t = (i % beat) / rate
    h = ((i + beat / 2) % beat) / rate
    v = 0.7 * math.exp(-t * 30) * math.sin(2 * math.pi * 60 * t)
    v += 0.2 * math.exp(-h * 200) * (random.random() * 2 - 1)
    v += 0.01 * (random.random() * 2 - 1)
    s = int(max(-1.0, min(1.0, v)) * 32000)
    frames += struct.pack('<hh', s, s)
w = wave.open(path, 'wb'); w.setnchannels(2); w.setsampwidth(2); w.setframerate(rate); w.writeframes(bytes(frames)); w.close()
PY
lame --quiet -b 192 "$work/loop.wav" "$work/Loop Song.mp3"

# Wall seconds of one command, its output discarded.
timed() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  python3 -c "print(f'{$end - $start:.3f}')"
}
ratio() { python3 -c "print(f'{$seconds / $1:.0f}x')"; }

add=$(timed "$downbeat" library add "$work/Loop Song.mp3" --data-dir "$work/add")
fresh=$(timed "$downbeat" autoplay --track "$work/Loop Song.mp3" --data-dir "$work/fight")
cached=$(timed "$downbeat" autoplay --track "$work/Loop Song.mp3" --data-dir "$work/fight")
echo "library add, 4-min MP3, empty cache:   ${add} s  $(ratio "$add") real time (target >= 300x)"
echo "autoplay --track, empty cache:         ${fresh} s  $(ratio "$fresh") real time (target >= 250x)"
echo "autoplay --track, analysis cached:     ${cached} s  $(ratio "$cached") real time (target >= 400x)"

screen_bench=$(dirname "$downbeat")/../../bench/custom_tracks_bench
if [[ -x $screen_bench ]]; then
  mkdir -p "$work/folder"
  for i in $(seq -w 1 12); do ln "$work/Loop Song.mp3" "$work/folder/Loop $i.mp3"; done
  "$screen_bench" --mp3="$work/Loop Song.mp3" --folder="$work/folder" --benchmark_counters_tabular=true
fi
