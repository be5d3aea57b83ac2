#include "synth/SongSynthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <span>
#include <vector>

#include "platform/helpers/ParallelFor.h"

namespace dojo::synth {
namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

// A small self-contained generator: the song must not change when the game's shared random
// generator is seeded or advanced elsewhere.
class PatternRandom {
 public:
  explicit PatternRandom(std::uint32_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  bool chance(float p) { return float(next() & 0xFFFFFF) / float(0x1000000) < p; }
  float noise() { return float(next() & 0xFFFFFF) / float(0x800000) - 1.0f; }

 private:
  std::uint64_t state;
};

float noteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

// A stretch of the song's interleaved stereo output, [begin, end) in frames. The song is
// rendered in such windows, each on its own, so that several cores can share the work.
struct StereoWindow {
  float* samples;  // the whole song's, frame 0 first
  std::int64_t begin, end;
  // Adds tone[i] × (left, right) at frame start + i, for the frames inside the window.
  void mix(std::int64_t start, std::span<const float> tone, float left, float right) const {
    const std::int64_t from = std::max(start, begin);
    const std::int64_t to = std::min(start + std::int64_t(tone.size()), end);
    if (from >= to) return;
    float* out = samples + std::size_t(from) * 2;
    const float* in = tone.data() + (from - start);
    const auto count = std::size_t(to - from);
    for (std::size_t i = 0; i < count; ++i) {
      out[2 * i] += in[i] * left;
      out[2 * i + 1] += in[i] * right;
    }
  }
};

// Kick: a sine whose pitch falls from 110 to 45 Hz, with a short click on top; unit gain.
std::vector<float> kickTone(int rate) {
  std::vector<float> tone(std::size_t(rate * 35 / 100));
  float phase = 0;
  for (std::size_t i = 0; i < tone.size(); ++i) {
    const float t = float(i) / float(rate);
    const float frequency = 45.0f + 65.0f * std::exp(-t * 30.0f);
    phase += twoPi * frequency / float(rate);
    const float click = int(i) < rate / 500 ? 0.4f : 0.0f;
    tone[i] = std::sin(phase) * std::exp(-t * 9.0f) + click;
  }
  return tone;
}

// exp(-t × perSecond) for the first `length` frames.
std::vector<float> decayCurve(int length, int rate, float perSecond) {
  std::vector<float> curve(std::size_t(std::max(0, length)));
  for (std::size_t i = 0; i < curve.size(); ++i) curve[i] = std::exp(-(float(i) / float(rate)) * perSecond);
  return curve;
}

// Snare: a tone body plus a noise burst. The noise differs every hit; the body and both
// envelopes are the same, computed once. Read-only once made: windows share it.
class Snare {
 public:
  explicit Snare(int rate)
      : body(decayCurve(rate / 5, rate, 25.0f)), rattleDecay(decayCurve(rate / 5, rate, 18.0f)) {
    for (std::size_t i = 0; i < body.size(); ++i)
      body[i] *= std::sin(twoPi * 190.0f * (float(i) / float(rate)));
  }
  std::size_t length() const { return body.size(); }
  void hit(const StereoWindow& out, std::int64_t start, float gain, PatternRandom noise,
           std::vector<float>& scratch) const {
    scratch.resize(body.size());
    for (std::size_t i = 0; i < scratch.size(); ++i) {
      const float rattle = noise.noise() * rattleDecay[i];
      scratch[i] = gain * (0.5f * body[i] + 0.6f * rattle);
    }
    out.mix(start, scratch, 1.0f, 1.0f);
  }

 private:
  std::vector<float> body, rattleDecay;
};

// Hi-hat: differenced noise (a crude high-pass) with a very short decay, panned slightly right.
class Hat {
 public:
  explicit Hat(int rate)
      : closedDecay(decayCurve(rate * 5 / 100, rate, 60.0f)),
        openDecay(decayCurve(rate * 20 / 100, rate, 14.0f)) {}
  std::size_t length(bool open) const { return (open ? openDecay : closedDecay).size(); }
  void hit(const StereoWindow& out, std::int64_t start, float gain, bool open, PatternRandom noise,
           std::vector<float>& scratch) const {
    const std::vector<float>& decay = open ? openDecay : closedDecay;
    scratch.resize(decay.size());
    float previous = 0;
    for (std::size_t i = 0; i < decay.size(); ++i) {
      const float white = noise.noise();
      const float high = white - previous;
      previous = white;
      scratch[i] = gain * 0.25f * high * decay[i];
    }
    out.mix(start, scratch, 0.8f, 1.0f);
  }

 private:
  std::vector<float> closedDecay, openDecay;
};

// Bass: a saw through a one-pole low-pass, plucked envelope.
std::vector<float> bassTone(int length, int rate, int note, float gain) {
  std::vector<float> tone(std::size_t(std::max(0, length)));
  const float frequency = noteFrequency(note);
  float phase = 0, filtered = 0;
  const float coefficient = 1.0f - std::exp(-twoPi * 500.0f / float(rate));
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    phase += frequency / float(rate);
    phase -= std::floor(phase);
    filtered += coefficient * ((2.0f * phase - 1.0f) - filtered);
    const float release = std::min(1.0f, float(length - i) / float(rate / 200 + 1));
    tone[std::size_t(i)] = gain * filtered * std::exp(-t * 3.0f) * release;
  }
  return tone;
}

// Chord pad: three detuned triangle voices with a soft attack, spread across the stereo field.
struct PadTone {
  static constexpr std::size_t voices = 3;
  std::array<std::vector<float>, voices> voice;
  std::array<float, voices> pan{};
};

PadTone padTone(int length, int rate, const std::array<int, 3>& notes, float gain) {
  PadTone pad;
  const int attack = rate / 20;
  for (std::size_t v = 0; v < PadTone::voices; ++v) {
    const float frequency = noteFrequency(notes[v]) * (1.0f + 0.002f * float(v));
    pad.pan[v] = 0.3f + 0.2f * float(v);
    auto& tone = pad.voice[v];
    tone.resize(std::size_t(std::max(0, length)));
    for (int i = 0; i < length; ++i) {
      float phase = frequency * float(i) / float(rate);
      phase -= std::floor(phase);
      const float triangle = 4.0f * std::abs(phase - 0.5f) - 1.0f;
      const float envelope =
          std::min(1.0f, float(i) / float(attack)) * std::min(1.0f, float(length - i) / float(attack));
      tone[std::size_t(i)] = gain * triangle * envelope;
    }
  }
  return pad;
}

// Lead: a pulse wave with a little vibrato, panned slightly left.
std::vector<float> leadTone(int length, int rate, int note, float gain) {
  std::vector<float> tone(std::size_t(std::max(0, length)));
  const float frequency = noteFrequency(note);
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    float phase = frequency * t + 0.003f * std::sin(twoPi * 5.0f * t);
    phase -= std::floor(phase);
    const float pulse = phase < 0.3f ? 1.0f : -1.0f;
    const float envelope = std::exp(-t * 4.0f) * std::min(1.0f, float(length - i) / float(rate / 100 + 1));
    tone[std::size_t(i)] = gain * pulse * envelope;
  }
  return tone;
}

// Tones by what tells them apart within one song (a note, a chord), computed on first use.
template <class Key, class Tone>
class ToneCache {
 public:
  template <class Render>
  const Tone& get(const Key& key, Render render) {
    auto found = tones.find(key);
    if (found == tones.end()) found = tones.emplace(key, render()).first;
    return found->second;
  }

 private:
  std::map<Key, Tone> tones;
};

// tanh to within a few float ulps, cheap enough for every sample of a song: an odd rational
// approximation over ±7.9, beyond which tanh rounds to ±1 in float.
float softClip(float x) {
  constexpr float limit = 7.90531110763549805f;
  // Written as selects rather than std::clamp so that the song's loop over it vectorises.
  const float high = x < limit ? x : limit;
  const float clamped = high > -limit ? high : -limit;
  const float x2 = clamped * clamped;
  float p = -2.76076847742355e-16f;
  p = p * x2 + 2.00018790482477e-13f;
  p = p * x2 + -8.60467152213735e-11f;
  p = p * x2 + 5.12229709037114e-08f;
  p = p * x2 + 1.48572235717979e-05f;
  p = p * x2 + 6.37261928875436e-04f;
  p = p * x2 + 4.89352455891786e-03f;
  float q = 1.19825839466702e-06f;
  q = q * x2 + 1.18534705686654e-04f;
  q = q * x2 + 2.26843463243900e-03f;
  q = q * x2 + 4.89352518554385e-03f;
  return clamped * p / q;
}

constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};

// Degrees of the scale for a four-chord progression, per seed.
constexpr std::array<std::array<int, 4>, 6> progressions{
    {{0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 2, 3, 4}}};

int scaleNote(const SongRecipe& recipe, int degree) {
  const auto& scale = recipe.minor ? minorScale : majorScale;
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int index = degree - octave * 7;
  return recipe.rootNote + 12 * octave + scale[std::size_t(index)];
}

// The largest magnitude, kept in independent lanes so the loop vectorises.
float peakLevel(std::span<const float> samples) {
  constexpr std::size_t lanes = 8;
  std::array<float, lanes> peak{};
  std::size_t i = 0;
  for (; i + lanes <= samples.size(); i += lanes) {
    for (std::size_t k = 0; k < lanes; ++k) {
      const float magnitude = std::abs(samples[i + k]);
      peak[k] = magnitude > peak[k] ? magnitude : peak[k];
    }
  }
  for (; i < samples.size(); ++i) peak[0] = std::max(peak[0], std::abs(samples[i]));
  return *std::max_element(peak.begin(), peak.end());
}

// One sound placed in the song. A tone is computed once and placed wherever it recurs; a
// noise hit differs every time and is generated where it is mixed, from a seed of its own, so
// that any window of the song can be rendered without the ones before it.
struct Placement {
  enum class Kind : std::uint8_t { Tone, Snare, ClosedHat, OpenHat };
  Kind kind = Kind::Tone;
  std::int64_t start = 0;
  std::int64_t length = 0;
  std::span<const float> tone;  // Tone
  float left = 0, right = 0;    // Tone: the channel gains
  float gain = 0;               // noise hits
  std::uint32_t seed = 0;       // noise hits
};

// The seed of a song's n-th noise hit: a mix of both, so that neighbouring hits share nothing.
std::uint32_t hitSeed(std::uint32_t songSeed, std::uint32_t hit) {
  std::uint64_t z = ((std::uint64_t(songSeed) << 32) | hit) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// The song as placed sounds, with the tones they point into. Built in one pass over the bars;
// the tone caches own the samples and never move them (std::map nodes stay put).
class Score {
 public:
  Score(std::uint32_t songSeed, int rate)
      : kick(kickTone(rate)), snare(rate), hat(rate), songSeed_(songSeed) {}

  void tone(std::int64_t start, std::span<const float> samples, float left, float right) {
    placements.push_back(
        {Placement::Kind::Tone, start, std::int64_t(samples.size()), samples, left, right, 0, 0});
  }
  void snareHit(std::int64_t start, float gain) {
    noiseHit(Placement::Kind::Snare, start, snare.length(), gain);
  }
  void hatHit(std::int64_t start, float gain, bool open) {
    noiseHit(open ? Placement::Kind::OpenHat : Placement::Kind::ClosedHat, start, hat.length(open), gain);
  }

  // Every placement that reaches into the window, in the order placed: each frame sums its
  // sounds in the same order however the song is cut into windows.
  void render(const StereoWindow& out, std::vector<float>& scratch) const {
    for (const Placement& p : placements) {
      if (p.start >= out.end || p.start + p.length <= out.begin) continue;
      switch (p.kind) {
        case Placement::Kind::Tone:
          out.mix(p.start, p.tone, p.left, p.right);
          break;
        case Placement::Kind::Snare:
          snare.hit(out, p.start, p.gain, PatternRandom(p.seed), scratch);
          break;
        case Placement::Kind::ClosedHat:
        case Placement::Kind::OpenHat:
          hat.hit(out, p.start, p.gain, p.kind == Placement::Kind::OpenHat, PatternRandom(p.seed), scratch);
          break;
      }
    }
  }

  const std::vector<float> kick;
  ToneCache<std::array<int, 3>, PadTone> pads;
  ToneCache<int, std::vector<float>> basses, leads;

 private:
  void noiseHit(Placement::Kind kind, std::int64_t start, std::size_t length, float gain) {
    placements.push_back({kind, start, std::int64_t(length), {}, 0, 0, gain, hitSeed(songSeed_, hits_++)});
  }

  Snare snare;
  Hat hat;
  std::vector<Placement> placements;
  std::uint32_t songSeed_;
  std::uint32_t hits_ = 0;
};

// Places the song's sounds bar by bar: drums on every bar, then (after the two intro bars)
// the chord pad, the bass line and, in phrases, the lead.
void compose(const SongRecipe& recipe, int rate, Score& score) {
  PatternRandom pattern(recipe.seed);
  const double beatSeconds = 60.0 / double(recipe.bpm);
  const auto& progression = progressions[std::size_t(pattern.below(int(progressions.size())))];
  const auto frameAt = [&](double beat) {
    return static_cast<std::int64_t>(std::llround(beat * beatSeconds * double(rate)));
  };
  const auto eighthOffset = [&](int eighth) {
    return eighth % 2 == 1 ? 0.5 + 0.5 * double(recipe.swing) : 0.0;
  };
  const int beatLength = static_cast<int>(beatSeconds * double(rate));

  // Per-song choices, the same for every bar: a song has a groove of its own.
  std::array<bool, 8> extraKick{};
  for (int e = 1; e < 8; e += 2) extraKick[std::size_t(e)] = pattern.chance(0.25f);
  std::array<int, 8> bassRhythm{};
  for (auto& step : bassRhythm) step = pattern.chance(0.7f) ? 1 : 0;
  bassRhythm[0] = 1;
  const bool sixteenthHats = recipe.bpm < 120 && pattern.chance(0.6f);

  for (int bar = 0; bar < recipe.bars; ++bar) {
    const int degree = progression[std::size_t(bar % 4)];
    const double barStart = bar * 4.0;
    const bool intro = bar < 2;
    const bool fill = bar % 8 == 7;

    for (int b = 0; b < 4; ++b) {
      const double beat = barStart + b;
      // Every beat is marked: kicks on 1 and 3, snare plus a softer kick on 2 and 4.
      if (b % 2 == 0) {
        score.tone(frameAt(beat), score.kick, 0.9f, 0.9f);
      } else {
        score.tone(frameAt(beat), score.kick, 0.45f, 0.45f);
        if (!intro) score.snareHit(frameAt(beat), 0.55f);
      }
    }
    for (int e = 0; e < 8; ++e) {
      const double at = barStart + e / 2 + eighthOffset(e);
      if (!intro && extraKick[std::size_t(e)]) score.tone(frameAt(at), score.kick, 0.35f, 0.35f);
      score.hatHit(frameAt(at), e % 2 == 0 ? 0.7f : 0.45f, e == 7 && fill);
      if (sixteenthHats) score.hatHit(frameAt(at + 0.25), 0.25f, false);
      if (fill && e >= 5) score.snareHit(frameAt(at + 0.25), 0.3f);
    }
    if (intro) continue;

    const std::array<int, 3> chord{scaleNote(recipe, degree) + 12, scaleNote(recipe, degree + 2) + 12,
                                   scaleNote(recipe, degree + 4) + 12};
    const PadTone& pad = score.pads.get(chord, [&] { return padTone(beatLength * 4, rate, chord, 0.06f); });
    for (std::size_t v = 0; v < PadTone::voices; ++v)
      score.tone(frameAt(barStart), pad.voice[v], 1.0f - pad.pan[v], pad.pan[v]);
    for (int e = 0; e < 8; ++e) {
      if (bassRhythm[std::size_t(e)] == 0) continue;
      const int note = scaleNote(recipe, degree) + (e == 6 ? 7 : 0);
      const auto& tone = score.basses.get(note, [&] { return bassTone(beatLength / 2, rate, note, 0.35f); });
      score.tone(frameAt(barStart + e / 2 + eighthOffset(e)), tone, 1.0f, 1.0f);
    }
    // The lead plays from the fifth bar on, in phrases of two bars with rests between.
    if (bar >= 4 && bar % 4 < 2) {
      for (int e = 0; e < 8; ++e) {
        if (!pattern.chance(0.55f)) continue;
        const int note = scaleNote(recipe, degree + 7 + pattern.below(5)) + 12;
        const auto& tone = score.leads.get(note, [&] { return leadTone(beatLength / 2, rate, note, 0.08f); });
        score.tone(frameAt(barStart + e / 2 + eighthOffset(e)), tone, 1.0f, 0.7f);
      }
    }
  }
}

// Frames per window: long enough that few noise hits straddle two windows (those are generated
// twice), short enough that the windows spread evenly over the cores.
constexpr std::int64_t windowFrames = 1 << 16;

}  // namespace

platform::AudioClip renderSong(const SongRecipe& recipe, std::size_t threads) {
  const int rate = recipe.sampleRate;
  const double beatSeconds = 60.0 / double(recipe.bpm);
  const int beats = std::max(1, recipe.bars) * 4;
  // One extra beat lets the last notes ring out.
  const auto frames = static_cast<std::int64_t>(std::ceil((beats + 1) * beatSeconds * rate));
  platform::AudioClip clip(recipe.name, frames, 2, rate);

  Score score(recipe.seed, rate);
  compose(recipe, rate, score);

  // Mix each window, soft clip it and find its peak; then normalise the song's peak to 0.9.
  const auto windows = std::size_t((frames + windowFrames - 1) / windowFrames);
  const auto windowAt = [&](std::size_t w) {
    const std::int64_t begin = std::int64_t(w) * windowFrames;
    return StereoWindow{clip.samples.data(), begin, std::min(frames, begin + windowFrames)};
  };
  const auto samplesOf = [&](const StereoWindow& window) {
    return std::span(clip.samples)
        .subspan(std::size_t(window.begin) * 2, std::size_t(window.end - window.begin) * 2);
  };
  std::vector<float> peaks(windows, 0.0f);
  platform::parallelFor(windows, threads, [&](std::size_t w) {
    const StereoWindow window = windowAt(w);
    std::vector<float> scratch;
    score.render(window, scratch);
    const std::span<float> samples = samplesOf(window);
    for (float& s : samples) s = softClip(s);
    peaks[w] = peakLevel(samples);
  });
  const float peak = peaks.empty() ? 0.0f : *std::max_element(peaks.begin(), peaks.end());
  if (peak > 0) {
    const float scale = 0.9f / peak;
    platform::parallelFor(windows, threads, [&](std::size_t w) {
      for (float& s : samplesOf(windowAt(w))) s *= scale;
    });
  }
  return clip;
}

}  // namespace dojo::synth
