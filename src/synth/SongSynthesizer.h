// Renders the catalogue songs: drums, bass, chords and a lead from a seeded pattern.
// The same recipe always renders the same samples, so the songs are never stored as files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"

namespace dojo::synth {

struct SongRecipe {
  std::string name;        // clip name (also the analysis cache's file name)
  float bpm = 120;         // tempo of the grid; every beat carries a kick or a snare
  std::uint32_t seed = 1;  // chooses the chord progression, bass line, lead and fills
  int bars = 64;           // 4/4 bars; at 120 bpm 64 bars last 128 s
  int rootNote = 45;       // MIDI note of the key's root (45 = A2)
  bool minor = true;
  float swing = 0;  // 0..0.3: delay of the off-beat eighths, in eighths
  int sampleRate = 44100;

  friend bool operator==(const SongRecipe&, const SongRecipe&) = default;
};

// Renders the whole song as interleaved stereo floats, peak-normalised below full scale, on up
// to `threads` cores (0: all of them). The samples are the same whatever the thread count.
platform::AudioClip renderSong(const SongRecipe& recipe, std::size_t threads = 0);

}  // namespace dojo::synth
