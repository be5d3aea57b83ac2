// libFuzzer harness: any bytes through the analysis cache reader. An input whose first byte is
// odd is taken as it is (a whole file, header and checksum included); otherwise the rest gets a
// valid header and checksum, so the payload's decoding and plausibility checks are reached too.
// Whatever decodes is plausible and encodes back to a file that decodes to the same encoding.
// With CACHE_SEED_DIR set, a small plausible cache is written there first as the seed.
#include <xxhash.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "analysis/AnalysisCache.h"

namespace {

void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
}

bool inTrack(int frame, int length) { return frame >= 0 && frame < length; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace dojo::analysis;
  const char* folder = std::getenv("CACHE_SEED_DIR");
  if (folder == nullptr) return 0;
  AnalysisCache cache;
  cache.name = "seed";
  cache.source = "/music/seed.flac";
  cache.length = 6;
  for (const char* name : {"low", "all"}) {
    StoredAnalysis& band = cache.analyses.emplace_back();
    band.name = name;
    band.magnitude = band.flux = band.magnitudeSmooth = band.magnitudeAvg = {0, 1, 2, 3, 2, 1};
    band.onsets.insertOrAssign(1, Onset{1, 0.5f, 1});
    band.onsets.insertOrAssign(4, Onset{4, 0.25f, 2});
  }
  cache.beatIndices = {0, 3};
  cache.beats.insertOrAssign(0, Beat{3, 120, 0});
  cache.beats.insertOrAssign(3, Beat{3, 120, 3});
  cache.changeIndices = {2};
  cache.changes.insertOrAssign(2, 0.5f);
  const std::vector<std::uint8_t> file = cache.Encode();
  std::ofstream out(std::string(folder) + "/seed", std::ios::binary);
  out.put('\0');  // even: the payload below gets its header back
  out.write(reinterpret_cast<const char*>(file.data()) + 24, static_cast<std::streamsize>(file.size() - 24));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dojo::analysis::AnalysisCache;
  if (size == 0) return 0;
  std::vector<std::uint8_t> file;
  if (data[0] % 2 == 1) {
    file.assign(data, data + size);
  } else {
    file = {'D', 'D', 'A', 'C'};
    put(file, 3, 4);
    put(file, size - 1, 8);
    put(file, XXH64(data + 1, size - 1, 0), 8);
    file.insert(file.end(), data + 1, data + size);
  }
  const auto decoded = AnalysisCache::Decode(file);
  if (!decoded) return 0;
  const AnalysisCache& cache = *decoded;
  for (const auto& band : cache.analyses) {
    for (const auto* curve : {&band.magnitude, &band.flux, &band.magnitudeSmooth, &band.magnitudeAvg}) {
      if (curve->size() != static_cast<std::size_t>(cache.length)) __builtin_trap();
      for (float v : *curve) {
        if (!std::isfinite(v)) __builtin_trap();
      }
    }
    for (const auto& [frame, onset] : band.onsets) {
      if (!inTrack(frame, cache.length) || !inTrack(onset.index, cache.length)) __builtin_trap();
    }
  }
  for (const auto& [frame, beat] : cache.beats) {
    if (!inTrack(frame, cache.length) || !(beat.bpm >= 0 && beat.bpm <= 199)) __builtin_trap();
  }
  const std::vector<std::uint8_t> encoded = cache.Encode();
  const auto again = AnalysisCache::Decode(encoded);
  if (!again || again->Encode() != encoded) __builtin_trap();
  return 0;
}
