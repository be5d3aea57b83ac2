#!/usr/bin/env bash
# Replay playback speed against the bot's own run: the longest catalogue level's perfect run is
# played by `autoplay --save-replay`, then by `replay`; each prints simulated song time and the
# wall time of its frames (--timings). Target: replay's simulated ÷ wall at least 0.8 × autoplay's.
#
#   bench/replay_bench.sh [path/to/downbeat]   (default: build/release/src/app/downbeat)
set -euo pipefail

downbeat=${1:-build/release/src/app/downbeat}
[[ -x $downbeat ]] || { echo "no downbeat binary at $downbeat" >&2; exit 1; }
catalog=$(dirname "$0")/../data/Songs/Catalogue.xml
level=$(python3 - "$catalog" <<'PY'
import re, sys, xml.etree.ElementTree as ET
text = re.sub(r"^<\?xml[^>]*\?>", "", open(sys.argv[1], encoding="utf-8").read())
levels = ET.fromstring(text).find("levels")
best = max(levels, key=lambda l: int(l.find("song/bars").text) * 240 / float(l.find("bpm").text))
print(best.find("number").text)
PY
)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The analysis cache is made by a first run, so both measured runs reuse it.
"$downbeat" autoplay --level "$level" --json --data-dir "$work/d" >/dev/null
"$downbeat" autoplay --level "$level" --json --timings --data-dir "$work/d" --save-replay bench \
  >"$work/auto.json" 2>"$work/auto.txt"
"$downbeat" replay "$work/d/data/replays/replay_bench.xml" --json --timings --data-dir "$work/d" \
  >"$work/replay.json" 2>"$work/replay.txt"
python3 - "$level" "$work" <<'PY'
import json, re, sys
level, work = sys.argv[1:]
def figures(name):
    results = json.load(open(f"{work}/{name}.json"))
    frames = float(re.search(r"frames ([0-9.e+-]+) s", open(f"{work}/{name}.txt").read()).group(1))
    return results, results["songTime"] / frames
auto, a = figures("auto")
replay, r = figures("replay")
same = all(auto[k] == replay[k] for k in ("victory", "score", "kills", "misses", "beats", "damage", "maxCombo"))
print(f"level {level}: autoplay {a:.0f}x real time, replay {r:.0f}x ({r / a:.2f} of autoplay; target >= 0.80); "
      f"same results: {same}")
PY
