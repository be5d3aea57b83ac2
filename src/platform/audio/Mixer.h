// The engine's software mixer: plays every registered AudioSource into one stereo float stream,
// through the Effects, Music (with low-pass) and Master groups. An AudioDevice drives it.
//
// Realtime contract
//   - render() and skip() run on the audio thread (the device callback, or the main thread
//     for the headless device). They never lock, allocate, free, log or touch a file. They
//     take the main thread's changes from a fixed-size single-producer single-consumer queue
//     at the start of each call and read levels, cutoff, pitch, volume, loop and group from
//     atomics; they publish positions and play states through atomics at the end of each call.
//   - Everything else (the public operations below and every AudioSource operation) is for
//     the main thread only. Clips and capture buffers the audio thread may still read are kept
//     alive on the main thread until the audio thread has applied the change that dropped them,
//     so the last reference never dies in the callback.
//   - Positions are what the mixer has consumed: a source advances only by the frames render()
//     mixed or skip() passed over, never by wall time. The device reports its output latency
//     separately.
//   - The device must stop calling render() and skip() before the mixer is destroyed, and the mixer
//     must outlive its sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/audio/FftWindow.h"
#include "platform/audio/MixerGroup.h"

namespace dojo::platform {

struct AudioClip;
class AudioCapture;
class AudioSource;

class Mixer {
 public:
  static constexpr int maxSources = 256;
  static constexpr int maxOneShots = 64;
  // render() mixes in steps of at most this many frames.
  static constexpr int blockFrames = 512;
  static constexpr float defaultCutoffHertz = 22000.0f;

  explicit Mixer(int sampleRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int sampleRate() const;

  // A clip the mixer can play: a positive rate and samples for every frame and channel.
  static bool canPlay(const AudioClip* clip);

  // Exposed parameters: "Hit1" is the Effects level, "Music" the Music level, in dB.
  // −80 dB and below is silence; levels are kept within −80 … +20 dB. An unknown name logs
  // a warning; setFloat then returns false and getFloat nothing.
  bool setFloat(std::string_view parameter, float decibels);
  std::optional<float> getFloat(std::string_view parameter) const;
  void setGroupDecibels(MixerGroup group, float decibels);
  float groupDecibels(MixerGroup group) const;

  // The Music group's low-pass cutoff; the filter glides to a new value over about 10 ms.
  void setLowPassCutoff(float hertz);
  float lowPassCutoff() const;

  // Spectrum of everything heard (the master output); see LiveSpectrum::compute. From the
  // first request on the mixer counts as listened to (masterListened()).
  bool getSpectrumData(std::span<float> out, int channel, FftWindow window);
  // Someone reads everything heard, so a device that would only skip must mix instead.
  bool masterListened() const { return masterListened_; }

  // Device frames mixed so far (published by the audio thread).
  std::int64_t framesRendered() const;

  // Main thread, once a frame (devices call it from advance()): hands over changes that did
  // not fit the queue and releases what the audio thread no longer reads.
  void pump();

  // Audio thread: mixes interleaved stereo frames (out.size() / 2 of them) into `out`.
  void render(std::span<float> out);
  // Audio thread, in place of render() where nobody listens: moves every source on by
  // `frames` exactly as render() would (positions, loops, ends, one-shots, published states)
  // without mixing. Sources with a capture are still mixed into it; the master output is
  // not, so getSpectrumData() then sees nothing new.
  void skip(std::size_t frames);

 private:
  friend class AudioSource;
  struct State;

  enum class SourceChange { Play, Pause, UnPause, Stop, Seek };
  struct SourceReport {
    std::uint64_t appliedSequence = 0;  // the last change of this source the audio thread applied
    double position = 0;                // in clip frames
    bool playing = false;
  };

  // Used by AudioSource; each returns the sequence number of the change it queued.
  int attachSource(std::uint64_t& sequence);
  std::uint64_t detachSource(int slot, std::shared_ptr<const AudioClip> clip,
                             std::shared_ptr<AudioCapture> capture);
  std::uint64_t setSourceClip(int slot, std::shared_ptr<const AudioClip> clip,
                              std::shared_ptr<const AudioClip> old);
  std::uint64_t changeSource(int slot, SourceChange change, double position);
  bool playOneShot(int slot, std::shared_ptr<const AudioClip> clip, float volume);
  void setSourcePitch(int slot, float pitch);
  void setSourceVolume(int slot, float volume);
  void setSourceLoop(int slot, bool loop);
  void setSourceGroup(int slot, MixerGroup group);
  void setSourceCapture(int slot, AudioCapture* capture);
  SourceReport sourceReport(int slot) const;
  bool sourceSpectrum(const AudioCapture& capture, std::span<float> out, int channel, FftWindow window);

  // The two halves of render() and skip() around the mixing itself.
  void applyChanges();
  void publish(std::size_t frames);

  std::unique_ptr<State> state;
  bool masterListened_ = false;
};

}  // namespace dojo::platform
