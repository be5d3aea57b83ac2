/*
 * Renders a whole song from a recipe into a stereo clip, using only arithmetic and a seeded
 * generator. renderSong first draws the choices that hold for the whole song, then walks the bars
 * and lets each instrument add its samples to one shared buffer. Nothing limits the sum while it
 * builds up; the soft clip and the peak scaling at the end bring it into range. The order of the
 * random draws is part of the result: adding, removing or moving one changes the song a seed
 * gives.
 */
#include "content/SongSynthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace dojo::content {
namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;

// A small self-contained generator: the song must not change when the game's shared random
// generator is seeded or advanced elsewhere.
class PatternRandom {
 public:
  // The multiplication spreads small seeds over 64 bits, and the 1 gives seed 0 a state that is
  // not zero. A xorshift state of zero would stay zero for good.
  explicit PatternRandom(std::uint32_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
  }
  // n must be above zero; the result runs from 0 to n - 1.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
  // 24 bits fit a float exactly, so the quotient stays below 1: a p of 1 always succeeds and a p
  // of 0 never does.
  bool chance(float p) { return float(next() & 0xFFFFFF) / float(0x1000000) < p; }
  // Uniform from -1 up to just under 1.
  float noise() { return float(next() & 0xFFFFFF) / float(0x800000) - 1.0f; }

 private:
  std::uint64_t state;
};

// Equal temperament around note 69 at 440 Hz; twelve notes lower, 57 gives 220 Hz.
float noteFrequency(int midiNote) { return 440.0f * std::pow(2.0f, float(midiNote - 69) / 12.0f); }

// A view of the clip's interleaved samples, left before right. It holds a reference, so the clip
// must outlive it.
struct Stereo {
  std::vector<float>& samples;
  std::int64_t frames;
  void add(std::int64_t frame, float left, float right) {
    // Notes may ring past the end of the song; what falls outside is dropped here, so the
    // instruments need no bounds checks.
    if (frame < 0 || frame >= frames) return;
    samples[std::size_t(frame) * 2] += left;
    samples[std::size_t(frame) * 2 + 1] += right;
  }
  void addCentre(std::int64_t frame, float value) { add(frame, value, value); }
};

// Kick: a sine whose pitch falls from 110 to 45 Hz, with a short click on top.
void kick(Stereo& out, std::int64_t start, int rate, float gain) {
  const int length = rate * 35 / 100;
  float phase = 0;
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    const float frequency = 45.0f + 65.0f * std::exp(-t * 30.0f);
    // The phase is summed step by step because the frequency changes; computing it as frequency
    // times time would bend the pitch wrongly.
    phase += twoPi * frequency / float(rate);
    // The click lasts 2 ms, 88 samples at 44100 Hz.
    const float click = i < rate / 500 ? 0.4f : 0.0f;
    out.addCentre(start + i, gain * (std::sin(phase) * std::exp(-t * 9.0f) + click));
  }
}

// Snare: a tone body plus a noise burst.
void snare(Stereo& out, std::int64_t start, int rate, float gain, PatternRandom& noise) {
  const int length = rate / 5;
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    const float body = std::sin(twoPi * 190.0f * t) * std::exp(-t * 25.0f);
    const float rattle = noise.noise() * std::exp(-t * 18.0f);
    out.addCentre(start + i, gain * (0.5f * body + 0.6f * rattle));
  }
}

// Hi-hat: differenced noise (a crude high-pass) with a very short decay, panned slightly right.
void hat(Stereo& out, std::int64_t start, int rate, float gain, bool open, PatternRandom& noise) {
  // An open hat lasts 0.2 s and a closed one 0.05 s.
  const int length = rate * (open ? 20 : 5) / 100;
  const float decay = open ? 14.0f : 60.0f;
  float previous = 0;
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    const float white = noise.noise();
    const float high = white - previous;
    previous = white;
    const float v = gain * 0.25f * high * std::exp(-t * decay);
    out.add(start + i, 0.8f * v, v);
  }
}

// Bass: a saw through a one-pole low-pass, plucked envelope.
void bass(Stereo& out, std::int64_t start, int length, int rate, int note, float gain) {
  const float frequency = noteFrequency(note);
  float phase = 0, filtered = 0;
  // Places the filter's cut-off at 500 Hz whatever the sample rate; at 44100 Hz the coefficient is
  // about 0.069.
  const float coefficient = 1.0f - std::exp(-twoPi * 500.0f / float(rate));
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    phase += frequency / float(rate);
    phase -= std::floor(phase);
    filtered += coefficient * ((2.0f * phase - 1.0f) - filtered);
    // Fades the last 5 ms to avoid a click where the note is cut. The added 1 keeps the divisor
    // above zero at very low rates.
    const float release = std::min(1.0f, float(length - i) / float(rate / 200 + 1));
    out.addCentre(start + i, gain * filtered * std::exp(-t * 3.0f) * release);
  }
}

// Chord pad: three detuned triangle voices with a soft attack, spread across the stereo field.
void pad(Stereo& out, std::int64_t start, int length, int rate, const std::array<int, 3>& notes, float gain) {
  // The same 50 ms serve for the rise at the start and the fall at the end.
  const int attack = rate / 20;
  for (std::size_t v = 0; v < notes.size(); ++v) {
    // The voices are raised by 0, 0.2 and 0.4 percent and panned at 0.3, 0.5 and 0.7.
    const float frequency = noteFrequency(notes[v]) * (1.0f + 0.002f * float(v));
    const float pan = 0.3f + 0.2f * float(v);
    for (int i = 0; i < length; ++i) {
      float phase = frequency * float(i) / float(rate);
      phase -= std::floor(phase);
      // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
      const float triangle = 4.0f * std::abs(phase - 0.5f) - 1.0f;
      const float envelope = std::min(1.0f, float(i) / float(attack)) * std::min(1.0f, float(length - i) / float(attack));
      const float value = gain * triangle * envelope;
      out.add(start + i, value * (1.0f - pan), value * pan);
    }
  }
}

// Lead: a pulse wave with a little vibrato, panned slightly left.
void lead(Stereo& out, std::int64_t start, int length, int rate, int note, float gain) {
  const float frequency = noteFrequency(note);
  for (int i = 0; i < length; ++i) {
    const float t = float(i) / float(rate);
    // The vibrato shifts the phase by up to 0.003 of a cycle, five times a second.
    float phase = frequency * t + 0.003f * std::sin(twoPi * 5.0f * t);
    phase -= std::floor(phase);
    const float pulse = phase < 0.3f ? 1.0f : -1.0f;
    const float envelope = std::exp(-t * 4.0f) * std::min(1.0f, float(length - i) / float(rate / 100 + 1));
    const float value = gain * pulse * envelope;
    out.add(start + i, value, 0.7f * value);
  }
}

constexpr std::array<int, 7> minorScale{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> majorScale{0, 2, 4, 5, 7, 9, 11};

// Degrees of the scale for a four-chord progression, per seed.
constexpr std::array<std::array<int, 4>, 6> progressions{{
    {0, 5, 2, 6}, {0, 3, 4, 0}, {0, 6, 5, 4}, {0, 4, 5, 3}, {5, 3, 0, 4}, {0, 2, 3, 4}}};

// Turns a scale degree of any sign into a MIDI note; seven degrees make an octave. In minor,
// degree 8 is octave 1, index 1, so root + 14.
int scaleNote(const SongRecipe& recipe, int degree) {
  const auto& scale = recipe.minor ? minorScale : majorScale;
  // Integer division rounds towards zero, so negative degrees are shifted first: -1 gives octave
  // -1 and index 6, the note just below the root.
  const int octave = degree >= 0 ? degree / 7 : (degree - 6) / 7;
  const int index = degree - octave * 7;
  return recipe.rootNote + 12 * octave + scale[std::size_t(index)];
}

}  // namespace

platform::AudioClip renderSong(const SongRecipe& recipe) {
  const int rate = recipe.sampleRate;
  const double beatSeconds = 60.0 / double(recipe.bpm);
  // With no bars the clip still gets four beats of silence and the extra one. The tempo must be
  // above zero, as the beat length divides by it.
  const int beats = std::max(1, recipe.bars) * 4;
  // One extra beat lets the last notes ring out.
  const auto frames = static_cast<std::int64_t>(std::ceil((beats + 1) * beatSeconds * rate));
  platform::AudioClip clip(recipe.name, frames, 2, rate);
  Stereo out{clip.samples, frames};

  PatternRandom pattern(recipe.seed);
  // Noise has a generator of its own because the number of noise samples depends on the sample
  // rate; sharing one would make the melody change with the rate.
  PatternRandom noise(recipe.seed ^ 0xA5A5A5A5u);
  const auto& progression = progressions[std::size_t(pattern.below(int(progressions.size())))];
  // Each position is computed from the song's start, so rounding errors do not add up over the
  // bars.
  const auto frameAt = [&](double beat) { return static_cast<std::int64_t>(std::llround(beat * beatSeconds * rate)); };
  // Swing delays only the off-beat eighths: 0 puts them at 0.5 of a beat, 0.2 at 0.6.
  const auto eighthOffset = [&](int eighth) { return eighth % 2 == 1 ? 0.5 + 0.5 * double(recipe.swing) : 0.0; };
  const int beatLength = static_cast<int>(beatSeconds * rate);

  // Per-song choices, the same for every bar: a song has a groove of its own.
  std::array<bool, 8> extraKick{};
  for (int e = 1; e < 8; e += 2) extraKick[std::size_t(e)] = pattern.chance(0.25f);
  std::array<int, 8> bassRhythm{};
  for (auto& step : bassRhythm) step = pattern.chance(0.7f) ? 1 : 0;
  bassRhythm[0] = 1;
  // From 120 bpm up the draw is not made at all, so the lead's later draws shift as well.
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
        kick(out, frameAt(beat), rate, 0.9f);
      } else {
        kick(out, frameAt(beat), rate, 0.45f);
        if (!intro) snare(out, frameAt(beat), rate, 0.55f, noise);
      }
    }
    for (int e = 0; e < 8; ++e) {
      // e / 2 is an integer division that gives the beat: without swing, e = 5 lands on 2 + 0.5
      // beats into the bar.
      const double at = barStart + e / 2 + eighthOffset(e);
      if (!intro && extraKick[std::size_t(e)]) kick(out, frameAt(at), rate, 0.35f);
      hat(out, frameAt(at), rate, e % 2 == 0 ? 0.7f : 0.45f, e == 7 && fill, noise);
      if (sixteenthHats) hat(out, frameAt(at + 0.25), rate, 0.25f, false, noise);
      // In every eighth bar, without swing, these extra hits fall at 2.75, 3.25 and 3.75 beats.
      if (fill && e >= 5) snare(out, frameAt(at + 0.25), rate, 0.3f, noise);
    }
    if (intro) continue;

    // Every other scale degree makes a triad: in minor, degree 0 gives root + 12, + 15 and + 19.
    const std::array<int, 3> chord{scaleNote(recipe, degree) + 12, scaleNote(recipe, degree + 2) + 12,
                                   scaleNote(recipe, degree + 4) + 12};
    pad(out, frameAt(barStart), beatLength * 4, rate, chord, 0.06f);
    for (int e = 0; e < 8; ++e) {
      if (bassRhythm[std::size_t(e)] == 0) continue;
      // The seventh eighth plays a fifth higher, seven semitones.
      const int note = scaleNote(recipe, degree) + (e == 6 ? 7 : 0);
      bass(out, frameAt(barStart + e / 2 + eighthOffset(e)), beatLength / 2, rate, note, 0.35f);
    }
    // The lead plays from the fifth bar on, in phrases of two bars with rests between.
    if (bar >= 4 && bar % 4 < 2) {
      for (int e = 0; e < 8; ++e) {
        if (!pattern.chance(0.55f)) continue;
        // Picks one of five scale steps from the chord's root an octave up; the 12 added below
        // lifts it by another octave.
        const int step = degree + 7 + pattern.below(5);
        lead(out, frameAt(barStart + e / 2 + eighthOffset(e)), beatLength / 2, rate, scaleNote(recipe, step) + 12, 0.08f);
      }
    }
  }

  // Soft clip, then normalise the peak to 0.9.
  float peak = 0;
  // tanh brings any sum between -1 and 1, bending loud passages instead of cutting them flat.
  for (float& s : clip.samples) {
    s = std::tanh(s);
    peak = std::max(peak, std::abs(s));
  }
  // A silent song has no peak to divide by and stays as it is.
  if (peak > 0) {
    const float scale = 0.9f / peak;
    for (float& s : clip.samples) s *= scale;
  }
  return clip;
}

}  // namespace dojo::content
