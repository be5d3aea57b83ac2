/*
 * Computes the fight's sound effects as mono clips. combatSounds keeps one set, which
 * renderCombatSounds fills with one job per clip or group of variants. A job starts from a silent
 * buffer, adds layers such as hit, whoosh and ring into it, and hands it to finish, which scales
 * it and wraps it in a clip. Times are in seconds, pitches in Hz, and decays are rates per second.
 * Seeds are fixed, so a clip comes out the same on each run, but one more or one fewer noise draw
 * changes the noise that follows it in that clip.
 */
#include "synth/CombatSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/helpers/ParallelFor.h"

namespace dojo::synth {
namespace {

constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float rate = static_cast<float>(combatSoundRate);

// Each clip draws its noise from its own seed, so clips do not depend on render order.
class Noise {
 public:
  // An xorshift state of zero would stay zero for good; the added constant keeps seed 0 away from
  // it.
  explicit Noise(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
  float next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The top 24 bits are kept, as many as a float holds exactly. Divided by 2^23 and lowered by 1
    // they cover -1 up to just below 1; 2^23 itself gives 0.
    const auto bits = static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 40);
    return static_cast<float>(bits) / static_cast<float>(1 << 23) - 1.0f;
  }

 private:
  std::uint64_t state_;
};

// A state-variable band-pass whose centre may move every sample.
class BandPass {
 public:
  // A higher q damps less, which makes the band narrower and lets it ring longer.
  explicit BandPass(float q) : damping_(1 / q) {}
  float step(float in, float centre) {
    // The filter becomes unstable when its centre is too high for the sample rate. Capping the
    // centre at a fifth of the rate holds f to about 1.18.
    const float f = 2 * std::sin(std::numbers::pi_v<float> * std::min(centre, rate * 0.2f) / rate);
    // The three updates build on each other and on the previous sample, so their order matters and
    // each sound needs a filter of its own, stepped once per frame.
    low_ += f * band_;
    const float high = in - low_ - damping_ * band_;
    band_ += f * high;
    return band_;
  }

 private:
  float damping_;
  float low_ = 0, band_ = 0;
};

using Buffer = std::vector<float>;

std::size_t framesOf(float seconds) { return static_cast<std::size_t>(std::lround(seconds * rate)); }

// Frames past the end are dropped, so a layer may be longer than the rest of its clip: hit always
// writes 0.5 s, even into a clip of 0.28 s.
void addAt(Buffer& out, std::size_t at, float value) {
  if (at < out.size()) out[at] += value;
}

// Starts at from and closes in on to; after 1 / speed seconds 37% of the distance is left. From
// 170 to 55 at speed 28, the pitch is about 97 Hz after 36 ms.
float glide(float from, float to, float t, float speed) { return to + (from - to) * std::exp(-t * speed); }

// A body blow: a sine falling in pitch, a band of noise for the slap and a click on top.
struct Hit {
  // The six values without a default come first, so a braced list can stop after slapDecay. A
  // bodyDecay of 22 brings the body down to 37% in about 45 ms.
  float startHz, endHz, bodyDecay;
  float slapHz, slapLevel, slapDecay;
  float crack = 0.3f;
  float drive = 1;  // > 1 saturates the blow
};

void hit(Buffer& out, float at, const Hit& h, Noise& noise) {
  const std::size_t start = framesOf(at);
  BandPass slap(1.4f);
  float phase = 0;
  for (std::size_t i = 0; i < framesOf(0.5f); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The phase is summed frame by frame because the pitch moves; multiplying the current pitch by
    // t would bend it wrongly.
    phase += twoPi * glide(h.startHz, h.endHz, t, 28) / rate;
    float v = std::sin(phase) * std::exp(-t * h.bodyDecay);
    v += h.slapLevel * slap.step(noise.next(), h.slapHz) * std::exp(-t * h.slapDecay);
    // During these first 3 ms each frame draws noise twice, once for the slap and once for the
    // click.
    if (i < framesOf(0.003f)) v += h.crack * noise.next();
    // Dividing by tanh(drive) keeps 1 at 1 while quieter parts are lifted: with drive 2.5, 0.3
    // becomes about 0.64.
    if (h.drive > 1) v = std::tanh(v * h.drive) / std::tanh(h.drive);
    addAt(out, start + i, v);
  }
}

// Air moving past: noise through a band sweeping from one centre to another, swelling then gone.
void whoosh(Buffer& out, float at, float seconds, float fromHz, float toHz, float level, Noise& noise) {
  const std::size_t start = framesOf(at);
  const std::size_t length = framesOf(seconds);
  BandPass band(2.2f);
  for (std::size_t i = 0; i < length; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(length);
    // The sweep covers equal ratios in equal times, so both ends must be above zero. From 500 to
    // 3200 Hz it passes about 1265 Hz halfway.
    const float centre = fromHz * std::pow(toHz / fromHz, k);
    // The power below 1 moves the peak forward, to about 31% of the length, and leaves a longer
    // fall than rise.
    const float swell = std::sin(std::numbers::pi_v<float> * std::pow(k, 0.6f));
    addAt(out, start + i, level * swell * band.step(noise.next(), centre) * 3);
  }
}

// Struck metal: inharmonic partials decaying at their own speeds.
void ring(Buffer& out, float at, float seconds, std::initializer_list<float> partials, float decay,
          float level) {
  const std::size_t start = framesOf(at);
  int n = 0;
  for (float hz : partials) {
    // Later partials fade sooner and start quieter, so the order of the list matters. With decay
    // 11 and level 0.35, the third gets 18.7 and 0.175.
    const float d = decay * (1 + 0.35f * static_cast<float>(n));
    const float gain = level / (1 + 0.5f * static_cast<float>(n));
    for (std::size_t i = 0; i < framesOf(seconds); ++i) {
      const float t = static_cast<float>(i) / rate;
      addAt(out, start + i, gain * std::sin(twoPi * hz * t) * std::exp(-t * d));
    }
    ++n;
  }
}

// A rising tone: a band-limited-enough saw through a band-pass that opens with the pitch.
void rise(Buffer& out, float seconds, float fromHz, float toHz, float level, Noise& noise) {
  BandPass tone(1.2f);
  float phase = 0, phase2 = 0;
  const std::size_t length = framesOf(seconds);
  for (std::size_t i = 0; i < length; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(length);
    const float hz = fromHz * std::pow(toHz / fromHz, k);
    // Both phases count cycles and are wrapped into 0 … 1, the range the saw formula below
    // expects. The second voice runs at 1.5 times the pitch, a fifth higher.
    phase += hz / rate;
    phase -= std::floor(phase);
    phase2 += hz * 1.5f / rate;
    phase2 -= std::floor(phase2);
    const float saw = (2 * phase - 1) + 0.5f * (2 * phase2 - 1);
    // Full level is reached after an eighth of the length, then 1 - k² pulls the tone down to
    // almost nothing at the end.
    const float env = std::min(1.0f, k * 8) * (1 - k * k);
    const float sparkle = 0.15f * noise.next() * k;
    addAt(out, i, level * env * (tone.step(saw, hz * 3) + sparkle));
  }
}

// Note 69 is A at 440 Hz and 12 notes double the pitch; note 76 gives about 659 Hz.
float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// Notes one after another, a square (bright) or triangle (soft) voice, with a bell an octave up.
void jingle(Buffer& out, std::initializer_list<int> notes, float step, bool bright, float bellLevel) {
  float at = 0;
  for (int note : notes) {
    const float hz = midiHz(note);
    const std::size_t start = framesOf(at);
    // A note sounds for 2.2 steps, so it overlaps the next note and the start of the one after.
    for (std::size_t i = 0; i < framesOf(step * 2.2f); ++i) {
      const float t = static_cast<float>(i) / rate;
      float phase = hz * t;
      phase -= std::floor(phase);
      // The square swings between -0.6 and 0.6; the triangle runs from 1 at phase 0 down to -1 at
      // 0.5 and back.
      const float voice = bright ? (phase < 0.5f ? 0.6f : -0.6f) : 4 * std::abs(phase - 0.5f) - 1;
      const float bell = bellLevel * std::sin(twoPi * hz * 2.01f * t) * std::exp(-t * 9);
      // The level ramps up over the first 2.5 ms, so that a note does not start with a click.
      addAt(out, start + i, (voice * std::exp(-t * 14) + bell) * std::min(1.0f, t * 400));
    }
    at += step;
  }
}

Buffer silence(float seconds) { return Buffer(framesOf(seconds), 0.0f); }

// Peak-normalised, with a short fade so the end makes no click of its own.
CombatSoundSet::Clip finish(std::string name, Buffer samples, float peak = 0.8f) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // Scaling to the peak means the levels given to the layers set only their balance within a clip,
  // not its loudness. An all-zero buffer gets gain 0 instead of a division by zero.
  const float gain = loudest > 0 ? peak / loudest : 0.0f;
  const std::size_t fade = std::min(samples.size(), framesOf(0.006f));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] *= gain;
    // left falls to 1 at the last sample, which is therefore scaled by 1 / fade. Limiting fade to
    // the clip's size lets a very short clip fade over its whole length.
    const std::size_t left = samples.size() - i;
    if (left <= fade) samples[i] *= static_cast<float>(left) / static_cast<float>(fade);
  }
  auto clip = std::make_shared<platform::AudioClip>(
      std::move(name), static_cast<std::int64_t>(samples.size()), 1, combatSoundRate);
  clip->setData(samples, 0);
  return clip;
}

// Names count from 1: index 0 of "hand_hit" gives "hand_hit_1".
std::string numbered(const char* stem, int i) { return std::string(stem) + "_" + std::to_string(i + 1); }

std::vector<CombatSoundSet::Clip> handHits() {
  static constexpr Hit hits[] = {
      {170, 55, 22, 1200, 0.9f, 40}, {200, 62, 26, 1800, 1.0f, 45}, {140, 48, 18, 900, 0.8f, 35},
      {230, 70, 30, 2600, 1.1f, 55}, {125, 44, 16, 700, 0.7f, 30},
  };
  std::vector<CombatSoundSet::Clip> clips;
  // The count must match the hits table, which is indexed directly.
  for (int i = 0; i < 5; ++i) {
    Noise noise(100 + static_cast<std::uint32_t>(i));
    Buffer b = silence(0.28f);
    hit(b, 0, hits[i], noise);
    clips.push_back(finish(numbered("hand_hit", i), std::move(b)));
  }
  return clips;
}

std::vector<CombatSoundSet::Clip> slashes() {
  std::vector<CombatSoundSet::Clip> clips;
  for (int i = 0; i < 5; ++i) {
    Noise noise(200 + static_cast<std::uint32_t>(i));
    const float k = static_cast<float>(i);
    Buffer b = silence(0.3f);
    whoosh(b, 0, 0.13f + 0.015f * k, 500 + 120 * k, 3200 + 300 * k, 0.5f, noise);
    // The blow lands before the whoosh has ended, at 0.1 s of 0.13 s in the first variant, so that
    // the two join into one sound.
    hit(b, 0.1f + 0.01f * k, {260 - 15 * k, 85, 30, 3000 - 250 * k, 0.9f, 60, 0.4f}, noise);
    clips.push_back(finish(numbered("slash", i), std::move(b)));
  }
  return clips;
}

std::vector<CombatSoundSet::Clip> katanaCuts() {
  std::vector<CombatSoundSet::Clip> clips;
  for (int i = 0; i < 5; ++i) {
    Noise noise(300 + static_cast<std::uint32_t>(i));
    // One factor shifts both the whoosh and the ring, up to 1.28 in the last variant, where 2200
    // Hz becomes 2816 Hz.
    const float k = 1 + 0.07f * static_cast<float>(i);
    Buffer b = silence(0.42f);
    whoosh(b, 0, 0.12f, 1400 * k, 5200 * k, 0.6f, noise);
    ring(b, 0.08f, 0.34f, {2200 * k, 3350 * k, 4870 * k}, 11, 0.35f);
    hit(b, 0.08f, {300, 120, 40, 4000, 0.6f, 80, 0.5f}, noise);
    clips.push_back(finish(numbered("katana_cut", i), std::move(b)));
  }
  return clips;
}

std::vector<CombatSoundSet::Clip> discThrows() {
  std::vector<CombatSoundSet::Clip> clips;
  for (int i = 0; i < 5; ++i) {
    Noise noise(400 + static_cast<std::uint32_t>(i));
    const float k = static_cast<float>(i);
    Buffer b = silence(0.36f);
    // A whirr: noise beating at the spin rate, a tone rising as the disc leaves.
    BandPass band(3);
    // The loop writes b[n] without addAt's bounds check, so this length must stay below the clip's
    // 0.36 s.
    const std::size_t length = framesOf(0.26f);
    float phase = 0;
    for (std::size_t n = 0; n < length; ++n) {
      const float t = static_cast<float>(n) / rate;
      // spin opens and closes the noise between 0 and 1, 30 times a second in the first variant
      // and 46 times in the last.
      const float spin = 0.5f + 0.5f * std::sin(twoPi * (30 + 4 * k) * t);
      phase += twoPi * (420 + 90 * k + 900 * t) / rate;
      const float env = std::min(1.0f, t * 60) * std::exp(-t * 7);
      b[n] += env * (0.9f * spin * band.step(noise.next(), 2100 + 200 * k) * 3 + 0.25f * std::sin(phase));
    }
    // The ring starts just before the whirr ends and fills the clip exactly: 0.24 + 0.12 = 0.36 s.
    ring(b, 0.24f, 0.12f, {3100 + 150 * k, 4420 + 120 * k}, 30, 0.3f);
    clips.push_back(finish(numbered("disc_throw", i), std::move(b)));
  }
  return clips;
}

std::vector<CombatSoundSet::Clip> scytheSwings() {
  std::vector<CombatSoundSet::Clip> clips;
  for (int i = 0; i < 5; ++i) {
    Noise noise(500 + static_cast<std::uint32_t>(i));
    const float k = static_cast<float>(i);
    Buffer b = silence(0.5f);
    whoosh(b, 0, 0.26f + 0.02f * k, 260 + 30 * k, 1300 + 100 * k, 0.8f, noise);
    // The thud and the ring start together at 0.2 s, while the swing is still sounding.
    hit(b, 0.2f, {115 - 5 * k, 40, 14, 800 + 60 * k, 0.7f, 30, 0.2f}, noise);
    ring(b, 0.2f, 0.28f, {880 + 40 * k, 1370 + 50 * k}, 14, 0.2f);
    clips.push_back(finish(numbered("scythe_swing", i), std::move(b)));
  }
  return clips;
}

CombatSoundSet::Clip powerHit(const char* name, std::uint32_t seed, const Hit& blow, float whooshHz) {
  Noise noise(seed);
  Buffer b = silence(0.7f);
  whoosh(b, 0, 0.1f, whooshHz, whooshHz * 4, 0.5f, noise);
  hit(b, 0.07f, blow, noise);
  // The peak is above finish's default of 0.8, which sets the power clips over the ordinary hits.
  return finish(name, std::move(b), 0.85f);
}

CombatSoundSet::Clip bladePower(const char* name, std::uint32_t seed, float brightness) {
  Noise noise(seed);
  Buffer b = silence(0.9f);
  whoosh(b, 0, 0.22f, 900 * brightness, 6000 * brightness, 0.7f, noise);
  // Brightness moves the slap, the whoosh and the ring but not the body, so a brighter blade keeps
  // its 150 to 42 Hz thump.
  hit(b, 0.16f, {150, 42, 12, 1500 * brightness, 0.8f, 30, 0.4f, 2.5f}, noise);
  ring(b, 0.16f, 0.7f, {1800 * brightness, 2750 * brightness, 4100 * brightness, 5900 * brightness}, 6,
       0.35f);
  return finish(name, std::move(b), 0.85f);
}

CombatSoundSet::Clip scythePower() {
  Noise noise(620);
  Buffer b = silence(1.1f);
  whoosh(b, 0, 0.42f, 180, 1800, 0.9f, noise);
  // The last two values are crack and drive; a drive of 3 saturates this blow more than the other
  // power clips.
  hit(b, 0.36f, {110, 34, 9, 600, 0.8f, 20, 0.3f, 3}, noise);
  ring(b, 0.36f, 0.7f, {420, 640, 1130}, 5, 0.3f);
  return finish("scythe_power", std::move(b), 0.85f);
}

std::vector<CombatSoundSet::Clip> charges() {
  // Start and end pitch of each variant; all three climb two octaves, as 170 × 4 = 680.
  static constexpr float ranges[3][2] = {{170, 680}, {220, 880}, {195, 780}};
  std::vector<CombatSoundSet::Clip> clips;
  for (int i = 0; i < 3; ++i) {
    Noise noise(700 + static_cast<std::uint32_t>(i));
    Buffer b = silence(0.42f);
    rise(b, 0.4f, ranges[i][0], ranges[i][1], 0.7f, noise);
    clips.push_back(finish(numbered("charge", i), std::move(b), 0.7f));
  }
  return clips;
}

std::vector<CombatSoundSet::Clip> reaches() {
  std::vector<CombatSoundSet::Clip> clips;
  for (int i = 0; i < 3; ++i) {
    Noise noise(800 + static_cast<std::uint32_t>(i));
    const float k = static_cast<float>(i);
    Buffer b = silence(0.34f);
    // The band runs from high to low here, the reverse of the attack whooshes.
    whoosh(b, 0, 0.28f, 4200 - 400 * k, 500 + 80 * k, 0.8f, noise);
    // A zip falling with the air.
    float phase = 0;
    // This loop also writes unchecked, so its 0.16 s must fit within the clip's 0.34 s.
    for (std::size_t n = 0; n < framesOf(0.16f); ++n) {
      const float t = static_cast<float>(n) / rate;
      phase += twoPi * glide(1800 + 200 * k, 300, t, 18) / rate;
      b[n] += 0.25f * std::sin(phase) * std::exp(-t * 16);
    }
    clips.push_back(finish(numbered("reach", i), std::move(b), 0.7f));
  }
  return clips;
}

CombatSoundSet::Clip hurt() {
  Noise noise(900);
  Buffer b = silence(0.36f);
  // A voiced grunt: a falling saw through two vowel formants, over a thud.
  BandPass first(6), second(8);
  float phase = 0;
  for (std::size_t n = 0; n < framesOf(0.3f); ++n) {
    const float t = static_cast<float>(n) / rate;
    phase += glide(155, 92, t, 9) / rate;
    phase -= std::floor(phase);
    const float saw = 2 * phase - 1;
    const float env = std::min(1.0f, t * 120) * std::exp(-t * 9);
    // Both filters take the same saw side by side and their outputs are added; in series, the
    // second would mostly remove what the first let through.
    b[n] += env * (first.step(saw, 620) + 0.6f * second.step(saw, 1250)) * 1.5f;
  }
  hit(b, 0, {95, 40, 14, 500, 0.6f, 30, 0.2f}, noise);
  return finish("hurt", std::move(b));
}

CombatSoundSet::Clip miss() {
  Buffer b = silence(0.3f);
  // A dull detuned buzz sliding down: heard, but no reward.
  BandPass soften(0.8f);
  float p1 = 0, p2 = 0;
  for (std::size_t n = 0; n < b.size(); ++n) {
    const float t = static_cast<float>(n) / rate;
    const float hz = glide(330, 200, t, 8);
    p1 += hz / rate;
    p1 -= std::floor(p1);
    // The second voice is 3% sharper, about 10 Hz apart from the first at 330 Hz, which makes the
    // buzz beat.
    p2 += hz * 1.03f / rate;
    p2 -= std::floor(p2);
    const float square = (p1 < 0.5f ? 0.5f : -0.5f) + (p2 < 0.5f ? 0.5f : -0.5f);
    const float env = std::min(1.0f, t * 200) * std::exp(-t * 7);
    // Nothing else is mixed into this clip, so the sample is assigned, not added.
    b[n] = env * soften.step(square, 700);
  }
  return finish("miss", std::move(b), 0.5f);
}

// A pick-up's jingle: four notes over a clip of the given length.
CombatSoundSet::Clip pickup(const char* name, float seconds, std::initializer_list<int> notes, float step,
                            bool bright, float bellLevel) {
  // The clip must outlast the last note, which ends 5.2 steps in for four notes: at a step of 0.11
  // that is 0.572 s of 0.75 s.
  Buffer b = silence(seconds);
  jingle(b, notes, step, bright, bellLevel);
  return finish(name, std::move(b), 0.7f);
}

}  // namespace

CombatSoundSet renderCombatSounds() {
  CombatSoundSet set;
  // Every clip draws from a seed of its own, so the groups render on several cores at once,
  // each job filling its own fields, and come out the same as one after another.
  const std::vector<std::function<void()>> jobs{
      [&] { set.handComboClips = handHits(); },
      [&] { set.slash2Clips = slashes(); },
      [&] { set.katanaComboClips = katanaCuts(); },
      [&] { set.discComboClips = discThrows(); },
      [&] { set.scytheComboClips = scytheSwings(); },
      [&] {
        set.powerClipA = powerHit("power_a", 610, {120, 34, 8, 600, 1.0f, 18, 0.4f, 2.5f}, 400);
      },
      [&] {
        set.powerClipB = powerHit("power_b", 611, {165, 46, 10, 2400, 1.2f, 26, 0.6f, 2}, 700);
      },
      [&] { set.swordPowerClip1 = bladePower("sword_power_1", 612, 1.0f); },
      [&] { set.swordPowerClip2 = bladePower("sword_power_2", 613, 1.18f); },
      [&] { set.scythePowerClip = scythePower(); },
      [&] { set.chargeClips = charges(); },
      [&] { set.reachClips = reaches(); },
      [&] {
        set.katanaPickupClip = pickup("katana_pickup", 0.62f, {76, 80, 83, 88}, 0.08f, true, 0.4f);
      },
      [&] {
        set.discPickupClip = pickup("disc_pickup", 0.6f, {72, 79, 84, 91}, 0.075f, false, 0.6f);
      },
      [&] {
        set.scythePickupClip = pickup("scythe_pickup", 0.75f, {52, 55, 59, 64}, 0.11f, true, 0.8f);
      },
      [&] { set.hurtSound = hurt(); },
      [&] { set.missSound = miss(); },
  };
  // The jobs refer to the local set and jobs, so the function relies on this call returning only
  // after the last job is done.
  platform::parallelFor(jobs.size(), 0, [&](std::size_t i) { jobs[i](); });
  return set;
}

const CombatSoundSet& combatSounds() {
  // Rendered on the first call, which bears the whole cost; the language makes threads that call
  // meanwhile wait for it. Later calls return the same set.
  static const CombatSoundSet set = renderCombatSounds();
  return set;
}

}  // namespace dojo::synth
