#!/usr/bin/env bash
# Side-by-side figures for `downbeat analyze` on real music: 2-3 tracks of 2 minutes or more
# found in Debian game-data packages, converted to 44.1 kHz stereo MP3 with lame in a temporary
# folder (no audio is ever committed). `analyze` runs as a player's first analysis of a track
# does: the cache on, in a data folder of its own each run, so the cache file is written and
# never read. Every figure is the median of three runs. Per file it reports
#   - analyze --json vs. `mpg123 -q -t` (decoding alone), on all cores              target <= 0.6
#     and on two cores (taskset -c 0,1)                                              target <= 1.2
#   - analyze vs. `aubio tempo`                                                      target <= 0.15
#   - analysis after decoding vs. real time
#   - peak memory of analyze vs. the decoded stereo float size
# then `analyze DIR` of a folder of 24 tracks (the files above, copied) vs. the sum of
# `aubio tempo` over the same files                                                 target <= 0.03
#
#   bench/analyze_compare.sh [path/to/downbeat]     (default: build/release/src/app/downbeat)
# Build it first: cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release && cmake --build build/release
set -euo pipefail

downbeat=${1:-build/release/src/app/downbeat}
[[ -x $downbeat ]] || { echo "no downbeat binary at $downbeat" >&2; exit 1; }
downbeat=$(realpath "$downbeat")

tools=(mpg123 lame aubio-tools time vorbis-tools flac python3)
music=(pingus-data frozen-bubble-data)
missing=()
for p in "${tools[@]}" "${music[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  echo "installing ${missing[*]}" >&2
  sudo_cmd=(); [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds of a WAV file.
wav_seconds() { python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); print(w.getnframes() / w.getframerate())' "$1"; }

# Music files of the packages, converted until three of 2 minutes or more are found.
mapfile -t candidates < <(for p in "${music[@]}"; do dpkg -L "$p"; done | grep -Ei '\.(ogg|flac|wav)$' | sort -u)
count=0
for source in "${candidates[@]}"; do
  ((count < 3)) || break
  name=$(basename "${source%.*}")
  wav="$work/$name.wav"
  case "${source,,}" in
    *.ogg) oggdec -Q -o "$wav" "$source" 2>/dev/null || continue ;;
    *.flac) flac -s -d -o "$wav" "$source" 2>/dev/null || continue ;;
    *.wav) cp "$source" "$wav" ;;
  esac
  seconds=$(wav_seconds "$wav" 2>/dev/null || echo 0)
  if ! python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 120 else 1)" "$seconds"; then
    rm -f "$wav"; continue
  fi
  lame --quiet --resample 44.1 -m j -b 192 "$wav" "$work/$name.mp3"
  rm -f "$wav"
  count=$((count + 1))
done
((count > 0)) || { echo "no music of 2 minutes or more found in ${music[*]}" >&2; exit 1; }

# Median wall seconds and median peak resident kilobytes of three runs of a command (the last
# run's output kept in $work/out). A fresh data folder each run: no analysis is read back.
measure() {
  local runs=()
  for _ in 1 2 3; do
    rm -rf "$work/data"
    /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>/dev/null
    runs+=("$(cat "$work/time")")
  done
  printf '%s\n' "${runs[@]}" | python3 -c '
import statistics, sys
rows = [tuple(map(float, line.split())) for line in sys.stdin if line.strip()]
print(statistics.median(r[0] for r in rows), int(statistics.median(r[1] for r in rows)))'
}

echo "threads: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-28s %7s %8s %8s %8s %8s %7s %7s %7s %9s %7s\n' file length analyze "2 cores" mpg123 aubio "/mpg123" "2c/mpg" "/aubio" "x realtime" memory
aubio_sum=0
for mp3 in "$work"/*.mp3; do
  read -r analyze_s analyze_kb < <(measure "$downbeat" --data-dir "$work/data" analyze --json "$mp3")
  cp "$work/out" "$work/analysis.json"
  read -r two_s _ < <(measure taskset -c 0,1 "$downbeat" --data-dir "$work/data" analyze --json "$mp3")
  read -r mpg123_s _ < <(measure mpg123 -q -t "$mp3")
  read -r aubio_s _ < <(measure aubio tempo -i "$mp3")
  aubio_sum=$(python3 -c "print($aubio_sum + $aubio_s)")
  python3 - "$work/analysis.json" "$mp3" "$analyze_s" "$analyze_kb" "$two_s" "$mpg123_s" "$aubio_s" <<'PY'
import json, os, sys
path, mp3, analyze, kb, two, mpg123, aubio = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:])
r = json.load(open(path))
seconds = r["totalFrames"] * r["frameLength"]
decoded = r["totalFrames"] * 1470 * r["channels"] * 4
analysis = r["seconds"]["analysis"]
print(f'{os.path.basename(mp3)[:28]:<28} {seconds:6.0f}s {analyze:7.2f}s {two:7.2f}s {mpg123:7.2f}s {aubio:7.2f}s '
      f'{analyze / max(mpg123, 0.01):6.2f}x {two / max(mpg123, 0.01):6.2f}x {analyze / max(aubio, 0.01):6.2f}x '
      f'{seconds / max(analysis, 1e-6):8.0f}x {kb * 1024 / decoded:6.2f}x   bpm {r["bpm"]:.0f}, '
      f'decode {r["seconds"]["decode"]:.3f}s, analysis {analysis:.3f}s')
PY
done

# A folder of 24 tracks: the files above again and again under other names.
mkdir -p "$work/folder"
mapfile -t mp3s < <(ls "$work"/*.mp3)
for i in $(seq 0 23); do cp "${mp3s[$((i % ${#mp3s[@]}))]}" "$work/folder/track$i.mp3"; done
folder_aubio=$(python3 -c "print($aubio_sum * 24 / ${#mp3s[@]})")
read -r folder_s folder_kb < <(measure "$downbeat" --data-dir "$work/data" analyze --json "$work/folder")
lines=$(wc -l < "$work/out")
python3 -c "
s, a, kb = $folder_s, $folder_aubio, $folder_kb
print(f'folder of 24 tracks ($lines analysed): {s:.2f}s, aubio tempo over the same files {a:.2f}s: {s / a:.3f}x, peak {kb / 1024:.0f} MB')"
