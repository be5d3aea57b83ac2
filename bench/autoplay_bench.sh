#!/usr/bin/env bash
# Figures for `downbeat autoplay --bot perfect` on the longest catalogue level: simulated song
# time ÷ wall time (target >= 500x) and peak memory (/usr/bin/time -v). Two runs: the first
# with an empty data folder (song synthesis and the track's analysis included), the second
# reusing that folder's analysis cache (the fight alone, plus the song's synthesis).
#
#   bench/autoplay_bench.sh [path/to/downbeat] [difficulty]   (defaults: build/release/src/app/downbeat, Normal)
# Build it first: cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release
set -euo pipefail

downbeat=${1:-build/release/src/app/downbeat}
difficulty=${2:-Normal}
[[ -x $downbeat ]] || { echo "no downbeat binary at $downbeat" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing (Debian package: time)" >&2; exit 1; }
catalog=$(dirname "$0")/../data/Songs/Catalogue.xml

# The level with the longest song: bars × 4 beats × 60 / bpm.
level=$(python3 - "$catalog" <<'PY'
import re, sys, xml.etree.ElementTree as ET
# The game's XML declares utf-16 over UTF-8 bytes: read it without the declaration.
text = re.sub(r"^<\?xml[^>]*\?>", "", open(sys.argv[1], encoding="utf-8").read())
levels = ET.fromstring(text).find("levels")
best = max(levels, key=lambda l: int(l.find("song/bars").text) * 240 / float(l.find("bpm").text))
print(best.find("number").text)
PY
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
  local label=$1
  /usr/bin/time -v -o "$work/time.txt" "$downbeat" autoplay --level "$level" --difficulty "$difficulty" \
    --bot perfect --json --timings --data-dir "$work/data" >"$work/out.json" 2>"$work/phases.txt"
  python3 - "$label" "$work/out.json" "$work/time.txt" "$work/phases.txt" <<'PY'
import json, re, sys
label, out, timing, phases = sys.argv[1:]
results = json.load(open(out))
text = open(timing).read()
wall = re.search(r"Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (.*)", text).group(1)
seconds = 0.0
for part in wall.split(":"):
    seconds = seconds * 60 + float(part)
peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", text).group(1))
print(f"{label:<22} song {results['songTime']:7.1f} s  wall {seconds:6.2f} s  "
      f"{results['songTime'] / seconds:6.0f}x real time  peak {peak / 1024:6.1f} MiB  "
      f"victory={results['victory']} misses={results['misses']}")
m = re.search(r"level start ([0-9.e-]+) s, (\d+) frames ([0-9.e-]+) s", open(phases).read())
start, frames, loop = float(m.group(1)), int(m.group(2)), float(m.group(3))
print(f"{'':<22} level start (song synthesis) {start:5.2f} s; {frames} frames {loop:5.2f} s = "
      f"{results['songTime'] / loop:6.0f}x real time for the frames alone")
PY
}

echo "autoplay --bot perfect, level $level ($difficulty)"
run "first (analysis)"
run "cached analysis"
