#!/bin/sh
# Builds the libFuzzer harnesses with clang (address and undefined-behaviour sanitizers) and runs
# each for the given number of seconds (default 180). Not part of CI. Everything it makes (the
# harnesses, their corpora, crash artifacts) goes to DIR, by default build/fuzz, which git ignores;
# nothing is written into the source tree.
#   fuzz/run.sh [--out DIR] NAME [seconds]            one harness
#   fuzz/run.sh [--out DIR] [seconds] [NAME ...]      several (default: all)
# NAME: wav, mp3, sndfile (WAV, FLAC, Ogg through the sound-file loader), cache (analysis cache),
#       levelset (level-set reader and check), replay (replay and record XML), scene (scene JSON)
# Needs: apt-get install -y clang libclang-rt-14-dev
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$root/build/fuzz"
if [ "${1:-}" = --out ]; then
  [ $# -ge 2 ] || { echo "--out needs a folder" >&2; exit 2; }
  out=$2
  shift 2
fi
case "${1:-}" in
  ''|*[!0-9]*)
    targets=${1:-wav mp3 sndfile cache levelset replay scene}
    seconds=${2:-180} ;;
  *)
    seconds=$1
    shift
    targets=${*:-wav mp3 sndfile cache levelset replay scene} ;;
esac
mkdir -p "$out"
out=$(cd "$out" && pwd)
# libFuzzer writes its own logs into the working folder: keep that folder ours too.
cd "$out"

flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$root/src"
common="$root/src/platform/helpers/Log.cpp $root/src/platform/audio/AudioClip.cpp $root/src/platform/audio/SampleBuffer.cpp"
mp3libs=$(pkg-config --cflags --libs libmpg123)
xml="$root/src/platform/xml/XmlDocument.cpp $root/src/platform/xml/XmlValues.cpp $root/src/platform/xml/XmlWriter.cpp $(pkg-config --cflags --libs pugixml)"
# The text readers load through the resource folders; the harnesses hand them bytes directly.
storage="$root/src/platform/storage/AtomicFile.cpp $root/src/platform/storage/Resources.cpp $root/src/platform/storage/FileSystem.cpp -DDOJO_SOURCE_DATA_DIR=\"\" -DDOJO_INSTALL_DATA_DIR=\"\""

build() {
  case "$1" in
    wav) clang++ $flags "$here/wav_fuzz.cpp" "$root/src/analysis/WavData.cpp" -o "$out/wav_fuzz" ;;
    mp3) clang++ $flags "$here/mp3_fuzz.cpp" $common "$root/src/platform/decoding/Mp3Reader.cpp" \
           "$root/src/platform/decoding/PcmStream.cpp" "$root/src/analysis/WavData.cpp" \
           "$root/src/analysis/Mp3ClipConverter.cpp" $mp3libs -lpthread -o "$out/mp3_fuzz" ;;
    levelset) clang++ $flags "$here/levelset_fuzz.cpp" "$root/src/session/LevelSetCheck.cpp" \
           "$root/src/session/LevelSets.cpp" "$root/src/session/EnemySet.cpp" "$root/src/platform/helpers/Log.cpp" \
           "$root/src/platform/helpers/Random.cpp" "$root/src/platform/storage/DataFolders.cpp" $storage $xml \
           -o "$out/levelset_fuzz" ;;
    replay) clang++ $flags "$here/replay_fuzz.cpp" $xml -o "$out/replay_fuzz" ;;
    scene) clang++ $flags "$here/scene_fuzz.cpp" "$root/src/app/SceneData.cpp" "$root/src/app/BattleSceneData.cpp" \
           "$root/src/platform/helpers/Log.cpp" $storage -o "$out/scene_fuzz" ;;
    sndfile) clang++ $flags "$here/sndfile_fuzz.cpp" $common "$root/src/analysis/SoundFileTrackLoader.cpp" \
           "$root/src/analysis/ReaderTrackLoader.cpp" "$root/src/analysis/TrackLoader.cpp" \
           "$root/src/platform/decoding/SoundFileReader.cpp" "$root/src/platform/decoding/ResamplingReader.cpp" \
           "$root/src/platform/decoding/StereoDownMix.cpp" "$root/src/platform/helpers/ParallelFor.cpp" \
           $(pkg-config --cflags --libs sndfile soxr) -lpthread \
           -o "$out/sndfile_fuzz" ;;
    cache) clang++ $flags -DMSGPACK_NO_BOOST -DMSGPACK_DEFAULT_API_VERSION=3 "$here/cache_fuzz.cpp" $common \
           "$root/src/analysis/AnalysisCache.cpp" "$root/src/platform/storage/AtomicFile.cpp" \
           "$root/src/platform/storage/FileSystem.cpp" $(pkg-config --cflags --libs libxxhash) -lpthread \
           -o "$out/cache_fuzz" ;;
    *) echo "unknown harness: $1" >&2; exit 2 ;;
  esac
}

# Seeds: small files made on the spot (a canonical WAV, a short tagged MP3, short sound files,
# replay records, a cache file the cache harness writes itself when its corpus is empty) or copied
# from the game's data (level sets, scenes; a scene's first byte picks its reader).
seed() {
  mkdir -p "$out/corpus-$1"
  case "$1" in
    levelset) cp "$root"/data/LevelSets/*.xml "$out/corpus-levelset/"; return ;;
    scene)
      for f in "$root"/data/scenes/*.json; do
        name=$(basename "$f" .json)
        if [ "$name" = Battle ]; then printf '\001' ; else printf '\000'; fi | cat - "$f" > "$out/corpus-scene/$name"
      done
      return ;;
    replay)
      printf '\000<RecordedSpawn><beatSpawn><entries><SpawnEntry><path>Enemies/Grunt</path><isLeft>false</isLeft><boxForward>1.5</boxForward><bonusType>NoBonus</bonusType><spawnId>ab-12</spawnId></SpawnEntry></entries></beatSpawn><time>12.25</time></RecordedSpawn>' \
        > "$out/corpus-replay/spawn"
      printf '\005<items><RecordedAction><kind>Up</kind><time>3.5</time><snapshot><fighterX>-1</fighterX><enemyStamps><PositionStamp><enemyId>ab-12</enemyId><x>2.5</x></PositionStamp></enemyStamps></snapshot></RecordedAction></items>' \
        > "$out/corpus-replay/actions"
      printf '\007<?xml version="1.0" encoding="utf-8"?><items><LocalLeaderboardRow score="120" name="Ada" /></items>' \
        > "$out/corpus-replay/scores"
      return ;;
  esac
  if [ "$1" = wav ]; then
    printf 'RIFF\044\000\000\000WAVEfmt \020\000\000\000\001\000\001\000\100\037\000\000\200\076\000\000\002\000\020\000data\010\000\000\000\000\100\000\300\377\177\000\200' \
      > "$out/corpus-wav/seed.wav"
  elif [ "$1" = sndfile ]; then
    python3 "$here/make_seed_sound.py" "$out/corpus-sndfile"
  elif [ "$1" = cache ]; then
    :  # the harness writes its seed (CACHE_SEED_DIR below)
  elif [ -n "$(ls "$out/corpus-mp3" 2>/dev/null)" ]; then
    :
  elif command -v python3 >/dev/null && python3 -c 'import ctypes.util, sys; sys.exit(0 if ctypes.util.find_library("sndfile") else 1)'; then
    python3 "$here/make_seed_mp3.py" "$out/corpus-mp3/seed.mp3"
  fi
}

for target in $targets; do
  build "$target"
  seed "$target"
  echo "== $target: $seconds s"
  CACHE_SEED_DIR="$out/corpus-cache" LSAN_OPTIONS="suppressions=$here/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$out/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$out/${target}-" "$out/corpus-$target"
done
