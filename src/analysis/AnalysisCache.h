// A finished analysis kept in a file ("<clip name>-<hash of the source>.rthm" in the cache
// folder) so the same track reloads without a pass: the bands' curves and onsets, the beat grid,
// the loudness changes, the clip name and source file, the frame count and a hash of the decoded
// samples. Written atomically and read on the main thread; a file that cannot be read, fails its
// checksum or holds what no analysis makes counts as missing (and is rewritten by the next pass).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/AnalysisData.h"
#include "analysis/Beat.h"
#include "analysis/Onset.h"
#include "analysis/SortedMap.h"
#include "platform/helpers/Result.h"

namespace dojo::analysis {

class BeatTracker;
class Segmenter;

// One band as stored; data() gives the views OnsetAnalysis::Init reads.
struct StoredAnalysis {
  std::string name;
  std::vector<float> magnitude, flux, magnitudeSmooth, magnitudeAvg;
  SortedMap<int, Onset> onsets;

  AnalysisData data() const;
};

struct AnalysisCache {
  std::vector<StoredAnalysis> analyses;  // in the analyzer's order
  std::vector<int> beatIndices;          // ascending
  SortedMap<int, Beat> beats;
  std::vector<int> changeIndices;  // in the order found
  SortedMap<int, float> changes;
  std::string name;    // the clip name
  std::string source;  // the clip's source file; empty for made clips
  int length = 0;      // the track's frame count when saved
  // HashSamples of the clip when saved: a different track of the same name and length is not taken.
  std::uint64_t sampleHash = 0;

  AnalysisCache() = default;
  // Copies the live analysis.
  AnalysisCache(std::span<const AnalysisData* const> analyses, std::string name, std::string source,
                int length, const BeatTracker& beatTracker, const Segmenter& segmenter,
                std::uint64_t sampleHash);

  // folder / "<name>-<8 hex digits>.rthm": the name made one safe file name (no folder can be
  // reached by it), the digits a hash of the source path (of the name for made clips), so
  // "x.mp3" and "x.wav", or two "01 Track.mp3" in different folders, keep files of their own.
  static std::filesystem::path PathFor(const std::filesystem::path& folder, std::string_view name,
                                       std::string_view source);
  // Creates the folder when missing; the old file stays whole when the write fails.
  platform::Status Write(const std::filesystem::path& folder) const;
  // Refuses a file larger than maxBytes before reading it.
  static platform::Result<AnalysisCache> Read(const std::filesystem::path& file, std::uint64_t maxBytes);
  // The size a file of a track of `frames` with `bands` analyses may have: eight times what the
  // curves, an onset per frame and a beat per frame would take.
  static std::uint64_t MaxFileBytes(int frames, std::size_t bands);

  // The encoding: a 24-byte header ("DDAC", the format, the payload's length and its XXH64),
  // then the payload: one msgpack map per object with its "type" and its members by name; float
  // and int sequences are binary blobs of little-endian 32-bit values.
  std::vector<std::uint8_t> Encode() const;
  // Refuses truncated, malformed, damaged (checksum) or implausible input with an error text:
  // curves of another length or not finite, onset and beat frames outside the track or out of
  // order, a tempo outside 0..199 BPM. Never throws.
  static platform::Result<AnalysisCache> Decode(std::span<const std::uint8_t> bytes);

  // A 64-bit hash of the samples' bit patterns, eight bytes at a time in four lanes; only ever
  // compared with itself, so a change to it needs a new file format.
  static std::uint64_t HashSamples(std::span<const float> samples, int channels);
};

}  // namespace dojo::analysis
