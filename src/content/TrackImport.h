// One music file made ready for the library away from the main thread: decoded as one mixed
// channel (the analysis needs no more, and it is half the memory of a stereo clip), analysed in a
// headless engine of its own with the analyzer settings and cache of the Your Music screen, and
// its record figures and waveform made, for the library's owner to store. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/CustomTrackRecord.h"
#include "content/WaveformStyle.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/helpers/Result.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::content {

struct ImportedTrack {
  // What went wrong, as `library add` exits: 2 not a regular or decodable file, 1 refused (no
  // beat, not stored); a cancelled import says so with Cancelled.
  static constexpr int Cancelled = 3;

  std::string source;        // the music file
  std::string title;         // its name without folder or extension
  CustomTrackRecord record;  // figures, tempo, length and source; the library names the files
  platform::PixelTexture waveform;
  int exitCode = 0;
  std::string error;  // "<file>: <reason>" when exitCode is not 0
};

// A music file decoded for analysis only: one channel, mixed as the analysis mixes, and the hash
// of the samples the full clip would hold (RhythmAnalyzer::setPremixedMono), so the analysis and
// its cache are those of the full clip. Throws as the track loaders do; no clip when the file
// holds no samples.
struct MonoDecode {
  std::shared_ptr<platform::AudioClip> clip;
  std::uint64_t fullHash = 0;
};
MonoDecode decodeMono(const std::string& path);

// Stops early (exitCode Cancelled) once `cancelled` is set.
ImportedTrack importTrack(const std::string& path, const WaveformStyle& style,
                          const std::filesystem::path& cacheFolder, const std::atomic<bool>& cancelled);

}  // namespace dojo::content
