/*
 * Mixes sources and one-shots into interleaved stereo, with a main-thread half and an audio-thread
 * half sharing one State. Discrete changes travel as numbered commands through a queue, while
 * pitch, volume, loop and group are atomics read at each block. render() and skip() drain the
 * queue, advance block by block, then publish positions and the last applied number. Commands
 * carry raw pointers, so the main thread keeps replaced clips and captures until that number shows
 * they are no longer in use; pump() or playOneShot() then lets them go.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Decibels.h"
#include "platform/audio/LiveSpectrum.h"
#include "platform/audio/LowPassFilter.h"
#include "platform/audio/SpscQueue.h"
#include "platform/helpers/Log.h"

namespace dojo::platform {

namespace {

enum class CommandType : std::uint8_t {
  Attach,
  Detach,
  SetClip,
  Play,
  Pause,
  UnPause,
  Stop,
  Seek,
  OneShot,
  Capture
};

// One change on its way to the audio thread. The pointers own nothing; whoever sends the command
// must keep their targets alive until the audio thread has let go of them.
struct Command {
  CommandType type = CommandType::Attach;
  int slot = 0;
  int voice = 0;  // one-shot voice
  std::uint64_t sequence = 0;
  const AudioClip* clip = nullptr;
  AudioCapture* capture = nullptr;
  double position = 0;
  float volume = 1;
};

// Commands beyond what the queue takes wait in State::overflow.
constexpr std::size_t queueCapacity = 4096;

struct ExposedParameter {
  std::string_view name;
  MixerGroup group;
};
// The group levels that setFloat() and getFloat() reach by name; the Master level is reached
// through setGroupDecibels().
constexpr std::array<ExposedParameter, 2> exposedParameters{{
    {"Hit1", MixerGroup::Effects},
    {"Music", MixerGroup::Music},
}};

// Written by the main thread, read by the audio thread.
struct SourceControls {
  // These bypass the command queue: the newest value wins, and a change has no sequence number to
  // wait for.
  std::atomic<float> pitch{1};
  std::atomic<float> volume{1};
  std::atomic<bool> loop{false};
  std::atomic<int> group{int(MixerGroup::Master)};
};

// Written by the audio thread, read by the main thread.
struct PublishedSource {
  // Stored after the other two with release order, so a reader who loads it first with acquire
  // sees a position and play state at least that new.
  std::atomic<std::uint64_t> appliedSequence{0};
  std::atomic<double> position{0};
  std::atomic<bool> playing{false};
};

struct Voice {
  const AudioClip* clip = nullptr;
  double position = 0;  // clip frames
  // Gain reached at the end of the last block, from which the next block's ramp starts.
  float appliedGain = 0;
  bool active = false;
};

// Audio thread only.
struct SourceVoice {
  Voice voice;
  bool attached = false;
  // Kept apart from voice.active, so that UnPause goes on from the held position.
  bool paused = false;
  AudioCapture* capture = nullptr;
  // Survives Detach, so publish() can still report that the slot's last command was applied.
  std::uint64_t lastSequence = 0;
};

struct OneShotVoice {
  Voice voice;
  int slot = -1;
  float volume = 1;
  // Number of the command that started this sound; endOneShot() publishes it as the sign that the
  // clip is free.
  std::uint64_t sequence = 0;
};

// Adds the voice's next `frames` output frames to left/right: linear interpolation between
// clip frames, `step` clip frames per output frame, gain ramping from g0 to g1.
// Returns false when a non-looping voice ran off its end (its position is then 0).
// Without Render it moves the position through the very same arithmetic and touches no sample,
// so a voice that is only advanced ends up exactly where a mixed one would.
template <bool Render>
bool mixVoice(Voice& v, double step, bool loop, float g0, float g1, float* left, float* right, int frames) {
  if (!(step > 0)) return true;  // pitch 0 holds the position and makes no sound
  const AudioClip& clip = *v.clip;
  const std::int64_t length = clip.frames;
  [[maybe_unused]] const std::size_t stride = std::size_t(clip.channels);
  // A mono clip feeds its one channel to both outputs.
  [[maybe_unused]] const std::size_t rightOffset = stride > 1 ? 1 : 0;
  [[maybe_unused]] const float* s = clip.samples.data();
  // The ramp stops one step short of g1, which is where the next block begins.
  [[maybe_unused]] const float gainStep = (g1 - g0) / float(frames);
  [[maybe_unused]] float gain = g0;
  double p = v.position;
  int k = 0;
  while (k < frames) {
    // Reached when a step carries p past the end, or when a seek put it there. A loop keeps the
    // overshoot: 10.5 in a clip of 10 frames goes on at 0.5.
    if (p >= double(length)) {
      if (!loop) {
        v.position = 0;
        return false;
      }
      p = std::fmod(p, double(length));
    }
    // While p stays below length − 1 both interpolation points lie inside the clip.
    const double room = double(length - 1) - p;
    // Counts the frames that need no end check. With length 10, p = 0 and step 1, room is 9 and
    // run is 8, so the last two frames take the careful path below; the −1 leaves a margin for
    // rounding in the repeated additions. The minimum is taken as a double because a tiny step can
    // make room / step too large for an int.
    int run = room > 0 ? int(std::min(double(frames - k), std::ceil(room / step) - 1.0)) : 0;
    for (int end = k + std::max(run, 0); k < end; ++k) {
      if constexpr (Render) {
        const auto i = std::size_t(p);
        const float f = float(p - double(i));
        const float* a = s + i * stride;
        left[k] += (a[0] + (a[stride] - a[0]) * f) * gain;
        right[k] += (a[rightOffset] + (a[stride + rightOffset] - a[rightOffset]) * f) * gain;
        gain += gainStep;
      }
      p += step;
    }
    // The path below writes one more frame, which would land past the end of the block.
    if (k == frames) break;
    // One frame near the end, where the second point wraps (loop) or holds.
    if (p < double(length)) {
      if constexpr (Render) {
        const auto i = std::int64_t(p);
        // The last clip frame blends into frame 0 when looping and with itself otherwise, so
        // nothing past the samples is read.
        const std::int64_t next = i + 1 < length ? i + 1 : (loop ? 0 : i);
        const float f = float(p - double(i));
        const float* a = s + std::size_t(i) * stride;
        const float* b = s + std::size_t(next) * stride;
        left[k] += (a[0] + (b[0] - a[0]) * f) * gain;
        right[k] += (a[rightOffset] + (b[rightOffset] - a[rightOffset]) * f) * gain;
        gain += gainStep;
      }
      p += step;
      ++k;
    }
  }
  // Checks again after the last output frame, so a clip that ends exactly with the block is
  // reported as ended now and not one block later.
  if (p >= double(length)) {
    if (!loop) {
      v.position = 0;
      return false;
    }
    p = std::fmod(p, double(length));
  }
  v.position = p;
  return true;
}

}  // namespace

struct Mixer::State {
  // 0 dB and a gain of 1 are the same level, so the first block has no ramp.
  explicit State(int rate) : sampleRate(rate), lowPass(rate, defaultCutoffHertz) {
    for (auto& d : groupDecibels) d.store(0.0f);
    appliedGroupGain.fill(1.0f);
  }

  const int sampleRate;
  SpscQueue<Command, queueCapacity> queue;

  // Main thread only.
  std::uint64_t nextSequence = 1;
  // Commands the queue had no room for, oldest first. They move on at the next send() or pump().
  std::deque<Command> overflow;
  std::array<bool, maxSources> slotUsed{};
  // Objects the audio thread may still be using, each with the number of the command that makes it
  // drop them. The void pointer lets clips and captures share one list.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const void>>> retired;
  // Owns the clip of each one-shot voice; a null entry marks the voice as free.
  std::array<std::shared_ptr<const AudioClip>, maxOneShots> oneShotClips;
  std::array<std::uint64_t, maxOneShots> oneShotSequence{};
  LiveSpectrum spectrum;
  bool warnedFull = false;

  // Shared through atomics.
  std::array<std::atomic<float>, mixerGroupCount> groupDecibels;
  std::atomic<float> cutoff{defaultCutoffHertz};
  std::array<SourceControls, maxSources> controls;
  std::array<PublishedSource, maxSources> published;
  // Per voice, the number of the last one-shot that ended there.
  std::array<std::atomic<std::uint64_t>, maxOneShots> oneShotDone{};
  std::atomic<std::uint64_t> appliedSequence{0};
  std::atomic<std::int64_t> framesRendered{0};
  // The final mix after all gains, recorded for Mixer::getSpectrumData().
  AudioCapture heard;

  // Audio thread only.
  std::array<SourceVoice, maxSources> sources;
  std::array<OneShotVoice, maxOneShots> oneShots;
  std::array<float, mixerGroupCount> appliedGroupGain{};
  LowPassFilter lowPass;
  // The audio thread's own record of the newest command, which publish() copies to appliedSequence
  // after the blocks are done.
  std::uint64_t lastApplied = 0;
  // Indexed by group, channel and frame.
  alignas(64) float bus[mixerGroupCount][2][blockFrames];
  // Holds one captured source at a time while the sources play, then the finished output until it
  // is recorded.
  alignas(64) float scratch[2][blockFrames];

  std::uint64_t send(Command command);
  void releaseRetired();
  void apply(const Command& command);
  void endOneShot(OneShotVoice& shot);
  void stopOneShotsOf(int slot);
  void renderBlock(float* out, int frames);
  void skipBlock(int frames);
  // The part of a block both share: every sounding source and one-shot moves on by `frames`
  // (mixed into the buses when Render); sources with a capture are always mixed for it.
  template <bool Render>
  void playSources(int frames);
};

// --- main thread ---------------------------------------------------------------------------

std::uint64_t Mixer::State::send(Command command) {
  // Numbers rise in sending order and start at 1, which leaves 0 to mean that nothing has been
  // applied.
  command.sequence = nextSequence++;
  // Changes that did not fit wait here, in order, so none is lost or overtaken.
  while (!overflow.empty() && queue.push(overflow.front())) overflow.pop_front();
  // While older commands still wait, the new one must queue behind them even if the ring has room
  // again.
  if (!overflow.empty() || !queue.push(command)) {
    overflow.push_back(command);
    if (!warnedFull) {
      log::warning("audio: the mixer is not taking changes (no callbacks?); holding them until it does");
      warnedFull = true;
    }
  }
  return command.sequence;
}

void Mixer::State::releaseRetired() {
  // Pairs with the release store in publish(): once a number is seen here, the audio thread has
  // replaced or cleared the pointers that command retired.
  const std::uint64_t applied = appliedSequence.load(std::memory_order_acquire);
  std::erase_if(retired, [applied](const auto& entry) { return entry.first <= applied; });
  for (int v = 0; v < maxOneShots; ++v) {
    // If voice 3 was started by command 40 and its last finished sound was 25, the clip stays;
    // when 40 is published as done, the voice becomes free. Comparing numbers keeps an earlier
    // ending from releasing a newer clip.
    if (oneShotClips[std::size_t(v)] &&
        oneShotDone[std::size_t(v)].load(std::memory_order_acquire) >= oneShotSequence[std::size_t(v)]) {
      oneShotClips[std::size_t(v)].reset();
    }
  }
}

Mixer::Mixer(int sampleRate) : state(std::make_unique<State>(std::max(1, sampleRate))) {}

Mixer::~Mixer() = default;

int Mixer::sampleRate() const { return state->sampleRate; }

// mixVoice() indexes the samples without bounds checks and relies on this test that the buffer
// holds frames × channels values.
bool Mixer::canPlay(const AudioClip* clip) {
  return clip && clip->frames > 0 && clip->channels > 0 && clip->sampleRate > 0 &&
         clip->samples.size() >= std::size_t(clip->frames) * std::size_t(clip->channels);
}

// Sets the level of the group behind a name, within the range of clampDecibels(): 30 for "Music"
// is stored as 20, and a non-number as −80. An unknown name changes nothing.
bool Mixer::setFloat(std::string_view parameter, float decibels) {
  for (const auto& p : exposedParameters) {
    if (p.name == parameter) {
      setGroupDecibels(p.group, decibels);
      return true;
    }
  }
  log::warning("audio: the mixer has no exposed parameter \"" + std::string(parameter) + "\"");
  return false;
}

std::optional<float> Mixer::getFloat(std::string_view parameter) const {
  for (const auto& p : exposedParameters) {
    if (p.name == parameter) return groupDecibels(p.group);
  }
  log::warning("audio: the mixer has no exposed parameter \"" + std::string(parameter) + "\"");
  return std::nullopt;
}

void Mixer::setGroupDecibels(MixerGroup group, float decibels) {
  state->groupDecibels[std::size_t(group)].store(clampDecibels(decibels), std::memory_order_relaxed);
}

float Mixer::groupDecibels(MixerGroup group) const {
  return state->groupDecibels[std::size_t(group)].load(std::memory_order_relaxed);
}

void Mixer::setLowPassCutoff(float hertz) {
  // Infinities and non-numbers leave the old cutoff in place. The range is enforced later by
  // LowPassFilter::setTarget(), so lowPassCutoff() returns the value as it was requested.
  if (std::isfinite(hertz)) state->cutoff.store(hertz, std::memory_order_relaxed);
}

float Mixer::lowPassCutoff() const { return state->cutoff.load(std::memory_order_relaxed); }

bool Mixer::getSpectrumData(std::span<float> out, int channel, FftWindow window) {
  // Set even if the request turns out invalid. A headless device that was skipping sees this and
  // starts to render, since skipped blocks record nothing into heard.
  masterListened_ = true;
  return state->spectrum.compute(state->heard, channel, window, out);
}

std::int64_t Mixer::framesRendered() const { return state->framesRendered.load(std::memory_order_acquire); }

// Does the main thread's upkeep without sending anything: moves waiting commands into the queue
// and frees what the audio thread has finished with. Without it, a change held in overflow would
// wait for the next send().
void Mixer::pump() {
  while (!state->overflow.empty() && state->queue.push(state->overflow.front())) state->overflow.pop_front();
  state->releaseRetired();
}

// Claims the first free slot, resets its controls and queues the Attach. When none is free it
// returns −1 and leaves sequence untouched.
int Mixer::attachSource(std::uint64_t& sequence) {
  const auto free = std::find(state->slotUsed.begin(), state->slotUsed.end(), false);
  if (free == state->slotUsed.end()) {
    log::error("audio: more than " + std::to_string(maxSources) + " audio sources; this one stays silent");
    return -1;
  }
  *free = true;
  const int slot = int(free - state->slotUsed.begin());
  SourceControls& c = state->controls[std::size_t(slot)];
  // A reused slot still holds the previous owner's settings.
  c.pitch.store(1.0f, std::memory_order_relaxed);
  c.volume.store(1.0f, std::memory_order_relaxed);
  c.loop.store(false, std::memory_order_relaxed);
  c.group.store(int(MixerGroup::Master), std::memory_order_relaxed);
  sequence = state->send({.type = CommandType::Attach, .slot = slot});
  return slot;
}

std::uint64_t Mixer::detachSource(int slot, std::shared_ptr<const AudioClip> clip,
                                  std::shared_ptr<AudioCapture> capture) {
  const std::uint64_t sequence = state->send({.type = CommandType::Detach, .slot = slot});
  // Any later owner of the slot queues its changes after this one, so the slot is free now.
  state->slotUsed[std::size_t(slot)] = false;
  // The audio thread can read both until it applies the Detach, so they are kept under its number.
  if (clip) state->retired.emplace_back(sequence, std::move(clip));
  if (capture) state->retired.emplace_back(sequence, std::move(capture));
  return sequence;
}

std::uint64_t Mixer::setSourceClip(int slot, std::shared_ptr<const AudioClip> clip,
                                   std::shared_ptr<const AudioClip> old) {
  // A clip that cannot play is sent as null, which makes a later Play do nothing. The new clip is
  // not retained here: the caller must hold it until it passes it back as old or to
  // detachSource().
  const std::uint64_t sequence = state->send(
      {.type = CommandType::SetClip, .slot = slot, .clip = canPlay(clip.get()) ? clip.get() : nullptr});
  if (old) state->retired.emplace_back(sequence, std::move(old));
  return sequence;
}

// Translates the change into a command. The position matters for Play and Seek; the others ignore
// it. The returned number can be compared with sourceReport().appliedSequence to tell whether the
// change has arrived.
std::uint64_t Mixer::changeSource(int slot, SourceChange change, double position) {
  CommandType type = CommandType::Play;
  switch (change) {
    case SourceChange::Play:
      type = CommandType::Play;
      break;
    case SourceChange::Pause:
      type = CommandType::Pause;
      break;
    case SourceChange::UnPause:
      type = CommandType::UnPause;
      break;
    case SourceChange::Stop:
      type = CommandType::Stop;
      break;
    case SourceChange::Seek:
      type = CommandType::Seek;
      break;
  }
  return state->send({.type = type, .slot = slot, .position = position});
}

bool Mixer::playOneShot(int slot, std::shared_ptr<const AudioClip> clip, float volume) {
  if (!canPlay(clip.get())) return false;
  // Frees the voices of finished sounds first, so they count as available in the search below.
  state->releaseRetired();
  const auto free = std::find(state->oneShotClips.begin(), state->oneShotClips.end(), nullptr);
  if (free == state->oneShotClips.end()) {
    log::warning("audio: " + std::to_string(maxOneShots) + " one-shot sounds already playing; \"" +
                 clip->name + "\" is skipped");
    return false;
  }
  const int voice = int(free - state->oneShotClips.begin());
  // Taken before the move below empties clip.
  const AudioClip* raw = clip.get();
  *free = std::move(clip);
  // releaseRetired() compares this number with oneShotDone, so the voice stays taken until this
  // very sound ends, even while its command is still waiting.
  state->oneShotSequence[std::size_t(voice)] = state->send(
      {.type = CommandType::OneShot, .slot = slot, .voice = voice, .clip = raw, .volume = volume});
  return true;
}

void Mixer::setSourcePitch(int slot, float pitch) {
  // The slot is used as an index unchecked, so the −1 of a failed attachSource() must not get
  // here. The same holds for the setters below.
  state->controls[std::size_t(slot)].pitch.store(pitch, std::memory_order_relaxed);
}

void Mixer::setSourceVolume(int slot, float volume) {
  state->controls[std::size_t(slot)].volume.store(volume, std::memory_order_relaxed);
}

void Mixer::setSourceLoop(int slot, bool loop) {
  state->controls[std::size_t(slot)].loop.store(loop, std::memory_order_relaxed);
}

void Mixer::setSourceGroup(int slot, MixerGroup group) {
  state->controls[std::size_t(slot)].group.store(int(group), std::memory_order_relaxed);
}

// Starts recording a source into capture, or stops it with null. The caller keeps the capture
// alive and hands it to detachSource() at the end.
void Mixer::setSourceCapture(int slot, AudioCapture* capture) {
  state->send({.type = CommandType::Capture, .slot = slot, .capture = capture});
}

Mixer::SourceReport Mixer::sourceReport(int slot) const {
  const PublishedSource& p = state->published[std::size_t(slot)];
  SourceReport report;
  // Loaded first, with acquire, so that the two values after it are not older than this number.
  report.appliedSequence = p.appliedSequence.load(std::memory_order_acquire);
  report.position = p.position.load(std::memory_order_relaxed);
  report.playing = p.playing.load(std::memory_order_relaxed);
  return report;
}

// Leaves masterListened_ alone, because a source with a capture is mixed into it even in skipped
// blocks.
bool Mixer::sourceSpectrum(const AudioCapture& capture, std::span<float> out, int channel, FftWindow window) {
  return state->spectrum.compute(capture, channel, window, out);
}

// --- audio thread --------------------------------------------------------------------------

void Mixer::State::endOneShot(OneShotVoice& shot) {
  // Drops the clip pointer before the release store below; once the main thread sees that number
  // it may free the clip.
  shot.voice = {};
  shot.slot = -1;
  oneShotDone[std::size_t(&shot - oneShots.data())].store(shot.sequence, std::memory_order_release);
}

void Mixer::State::stopOneShotsOf(int slot) {
  for (auto& shot : oneShots) {
    if (shot.voice.active && shot.slot == slot) endOneShot(shot);
  }
}

void Mixer::State::apply(const Command& c) {
  lastApplied = c.sequence;
  if (c.type == CommandType::OneShot) {
    OneShotVoice& shot = oneShots[std::size_t(c.voice)];
    if (shot.voice.active) endOneShot(shot);
    const SourceControls& controls = this->controls[std::size_t(c.slot)];
    // The ramp starts at the full gain, so the attack of the sound is not faded in.
    shot.voice = {c.clip, 0.0, c.volume * controls.volume.load(std::memory_order_relaxed), true};
    shot.slot = c.slot;
    shot.volume = c.volume;
    shot.sequence = c.sequence;
    return;
  }
  SourceVoice& s = sources[std::size_t(c.slot)];
  s.lastSequence = c.sequence;
  switch (c.type) {
    case CommandType::Attach:
      // Also clears the clip and capture pointers of an earlier owner.
      s = {.attached = true, .lastSequence = c.sequence};
      break;
    case CommandType::Detach:
      stopOneShotsOf(c.slot);
      s = {.lastSequence = c.sequence};
      break;
    case CommandType::SetClip:
      // A new clip waits at 0 for Play, even if the old one was sounding.
      s.voice = {c.clip, 0.0, 0.0f, false};
      s.paused = false;
      break;
    case CommandType::Play:
      // Without a playable clip the source stays inactive, so mixVoice() gets no null clip.
      s.voice.active = s.voice.clip != nullptr;
      s.voice.position = c.position;
      s.voice.appliedGain = controls[std::size_t(c.slot)].volume.load(std::memory_order_relaxed);
      s.paused = false;
      break;
    case CommandType::Pause:
      // Pausing a stopped source has no effect, so its one-shots play on; those of a playing
      // source are held with it.
      s.paused = s.voice.active;
      break;
    case CommandType::UnPause:
      s.paused = false;
      break;
    case CommandType::Stop:
      // The clip pointer stays, so Play can start it again.
      s.voice.active = false;
      s.voice.position = 0;
      s.paused = false;
      stopOneShotsOf(c.slot);
      break;
    case CommandType::Seek:
      s.voice.position = c.position;
      break;
    case CommandType::Capture:
      s.capture = c.capture;
      break;
    // Handled above, before the slot's own state is touched.
    case CommandType::OneShot:
      break;
  }
}

template <bool Render>
void Mixer::State::playSources(int frames) {
  const auto n = std::size_t(frames);
  const double rate = sampleRate;

  for (std::size_t slot = 0; slot < sources.size(); ++slot) {
    SourceVoice& s = sources[slot];
    if (!s.attached) continue;
    const bool sounding = s.voice.active && !s.paused;
    // A silent source with a capture goes on, so that silence is recorded and its spectrum does
    // not freeze on the last sound.
    if (!sounding && !s.capture) continue;
    const SourceControls& c = controls[slot];
    const int group = std::clamp(c.group.load(std::memory_order_relaxed), 0, mixerGroupCount - 1);
    // A captured source is mixed alone first, because the bus may already hold other sources.
    float* left = s.capture ? scratch[0] : bus[group][0];
    float* right = s.capture ? scratch[1] : bus[group][1];
    if (s.capture) {
      std::fill_n(left, n, 0.0f);
      std::fill_n(right, n, 0.0f);
    }
    if (sounding) {
      // Clip frames per output frame: a 44100 Hz clip on a 48000 Hz mixer at pitch 1 moves by
      // 0.91875.
      const double step = s.voice.clip->sampleRate / rate * double(c.pitch.load(std::memory_order_relaxed));
      const float target = c.volume.load(std::memory_order_relaxed);
      const bool loop = c.loop.load(std::memory_order_relaxed);
      const bool alive =
          s.capture || Render
              ? mixVoice<true>(s.voice, step, loop, s.voice.appliedGain, target, left, right, frames)
              : mixVoice<false>(s.voice, step, loop, s.voice.appliedGain, target, left, right, frames);
      if (!alive) s.voice.active = false;
      s.voice.appliedGain = target;
    }
    if (s.capture) {
      s.capture->append(left, right, n);
      // A skipped block has no output, so the recording is all that is needed.
      if constexpr (Render) {
        for (std::size_t i = 0; i < n; ++i) {
          bus[group][0][i] += left[i];
          bus[group][1][i] += right[i];
        }
      }
    }
  }

  for (auto& shot : oneShots) {
    if (!shot.voice.active) continue;
    const SourceVoice& owner = sources[std::size_t(shot.slot)];
    // The owner's pause holds its one-shots where they are.
    if (owner.paused) continue;
    const SourceControls& c = controls[std::size_t(shot.slot)];
    const int group = std::clamp(c.group.load(std::memory_order_relaxed), 0, mixerGroupCount - 1);
    const double step = shot.voice.clip->sampleRate / rate * double(c.pitch.load(std::memory_order_relaxed));
    // The playOneShot() volume scales the source's current one: 0.5 × 0.8 gives 0.4, and later
    // changes to the source still apply.
    const float target = shot.volume * c.volume.load(std::memory_order_relaxed);
    // One-shots end after one pass whatever the source's loop setting, and they go straight to the
    // bus, so the source's capture does not contain them.
    const bool alive = mixVoice<Render>(shot.voice, step, false, shot.voice.appliedGain, target,
                                        bus[group][0], bus[group][1], frames);
    shot.voice.appliedGain = target;
    if (!alive) endOneShot(shot);
  }
}

void Mixer::State::skipBlock(int frames) {
  playSources<false>(frames);
  for (int g = 0; g < mixerGroupCount; ++g) {
    // Takes the gains a rendered block would have ended on, so a later switch to render() does not
    // ramp from an outdated level.
    appliedGroupGain[std::size_t(g)] =
        decibelsToGain(groupDecibels[std::size_t(g)].load(std::memory_order_relaxed));
  }
}

void Mixer::State::renderBlock(float* out, int frames) {
  const auto n = std::size_t(frames);
  for (auto& group : bus) {
    std::fill_n(group[0], n, 0.0f);
    std::fill_n(group[1], n, 0.0f);
  }
  playSources<true>(frames);

  // The filter runs before the group gains and in every rendered block, so its glide and ringing
  // go on while the music is silent.
  lowPass.setTarget(cutoff.load(std::memory_order_relaxed));
  lowPass.process(bus[int(MixerGroup::Music)][0], bus[int(MixerGroup::Music)][1], n);

  std::array<float, mixerGroupCount> from = appliedGroupGain;
  std::array<float, mixerGroupCount> to{};
  for (int g = 0; g < mixerGroupCount; ++g) {
    to[std::size_t(g)] = decibelsToGain(groupDecibels[std::size_t(g)].load(std::memory_order_relaxed));
  }
  // The ramp below works on the copy in from; the next block starts where this one is heading.
  appliedGroupGain = to;
  const float inverse = 1.0f / float(frames);
  constexpr auto master = std::size_t(MixerGroup::Master);
  constexpr auto effects = std::size_t(MixerGroup::Effects);
  constexpr auto music = std::size_t(MixerGroup::Music);
  for (std::size_t i = 0; i < n; ++i) {
    // Runs from 0 up to just under 1: with 4 frames it is 0, 0.25, 0.5 and 0.75, and the next
    // block begins at the full target.
    const float t = float(i) * inverse;
    const float gMaster = from[master] + (to[master] - from[master]) * t;
    const float gEffects = from[effects] + (to[effects] - from[effects]) * t;
    const float gMusic = from[music] + (to[music] - from[music]) * t;
    for (int ch = 0; ch < 2; ++ch) {
      // The Master bus joins at unit gain and the master gain then scales the sum. Music at −20 dB
      // enters with a gain of 0.1.
      const float sum = bus[master][ch][i] + bus[effects][ch][i] * gEffects + bus[music][ch][i] * gMusic;
      scratch[ch][i] = sum * gMaster;
      out[2 * i + std::size_t(ch)] = scratch[ch][i];
    }
  }
  heard.append(scratch[0], scratch[1], n);
}

// Commands are applied once, before the first block, so a change takes effect at the start of a
// callback. The buffer is then filled in pieces of at most blockFrames, the size of the buses.
void Mixer::render(std::span<float> out) {
  applyChanges();
  const std::size_t frames = out.size() / 2;
  for (std::size_t done = 0; done < frames;) {
    const std::size_t count = std::min<std::size_t>(blockFrames, frames - done);
    state->renderBlock(out.data() + 2 * done, int(count));
    done += count;
  }
  // An odd length leaves one value that belongs to no stereo frame, and it must not keep old data.
  if (out.size() % 2) out.back() = 0.0f;
  publish(frames);
}

void Mixer::skip(std::size_t frames) {
  applyChanges();
  // The same block steps as render(), so gain ramps and end-of-clip checks fall alike.
  for (std::size_t done = 0; done < frames;) {
    const std::size_t count = std::min<std::size_t>(blockFrames, frames - done);
    state->skipBlock(int(count));
    done += count;
  }
  publish(frames);
}

// Runs on the audio thread and empties the queue in sending order, which detachSource() relies on
// when it frees a slot at once.
void Mixer::applyChanges() {
  Command command;
  while (state->queue.pop(command)) state->apply(command);
}

void Mixer::publish(std::size_t frames) {
  State& s = *state;
  for (std::size_t slot = 0; slot < s.sources.size(); ++slot) {
    const SourceVoice& v = s.sources[slot];
    PublishedSource& p = s.published[slot];
    // A slot that has had no command has nothing to report.
    if (!v.attached && v.lastSequence == 0) continue;
    p.position.store(v.voice.position, std::memory_order_relaxed);
    p.playing.store(v.voice.active && !v.paused, std::memory_order_relaxed);
    // Goes last, so that whoever sees this number also sees the position and play state stored
    // before it.
    p.appliedSequence.store(v.lastSequence, std::memory_order_release);
  }
  s.framesRendered.fetch_add(std::int64_t(frames), std::memory_order_release);
  // Follows the work of the whole call. From here on the main thread may free everything retired
  // up to this number.
  s.appliedSequence.store(s.lastApplied, std::memory_order_release);
}

}  // namespace dojo::platform
