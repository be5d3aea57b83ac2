// A sound player: one clip with play, pause, stop, pitch, volume, loop and a position in
// samples, plus one-shot sounds. Main thread only; its Mixer plays it on the audio thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/audio/FftWindow.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerGroup.h"

namespace dojo::platform {

struct AudioClip;
class AudioCapture;

class AudioSource {
 public:
  // The mixer must outlive the source.
  explicit AudioSource(Mixer& mixer);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Stops playback and rewinds; a clip without samples plays nothing.
  void setClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return currentClip; }

  // From a stopped source, plays from timeSamples() (0 unless set); a playing or paused
  // source starts again from the beginning.
  void play();
  void pause();    // holds the position; isPlaying() turns false
  void unpause();  // resumes a paused source
  void stop();     // stops the clip and this source's one-shots and rewinds to 0
  // The clip is playing (not paused, not ended). One-shots do not count.
  bool isPlaying() const;

  // Position in clip frames ("samples"), as far as the mixer has consumed the clip.
  // Setting it clamps to the clip; it takes effect at the next audio callback.
  std::int64_t timeSamples() const;
  void setTimeSamples(std::int64_t position);

  // Playback speed (1 normal, 0.5 half speed and an octave down, 0 holds the position).
  // Negative values and non-numbers count as 0.
  float pitch() const { return currentPitch; }
  void setPitch(float pitch);
  // 0 … 1.
  float volume() const { return currentVolume; }
  void setVolume(float volume);
  bool loop() const { return looping; }
  void setLoop(bool loop);
  MixerGroup outputGroup() const { return group; }
  void setOutputGroup(MixerGroup outputGroup);

  // Plays the clip once on top of whatever plays, with this source's pitch, volume and group
  // scaled by volumeScale (0 … 1). False when it cannot play (no samples, too many at once).
  bool playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

  // Spectrum of this source's clip as it plays (see LiveSpectrum::compute). The source starts
  // recording its output at the first request, so that first answer is silence.
  bool getSpectrumData(std::span<float> out, int channel, FftWindow window);

 private:
  enum class Expected { Stopped, Playing, Paused };

  Expected playback() const;
  void change(Mixer::SourceChange change, double position, std::optional<double> newPosition);

  Mixer& mixer;
  int slot = -1;
  std::shared_ptr<const AudioClip> currentClip;
  std::shared_ptr<AudioCapture> capture;
  float currentPitch = 1;
  float currentVolume = 1;
  bool looping = false;
  MixerGroup group = MixerGroup::Master;

  // What this side expects until the audio thread has applied the last change.
  std::uint64_t lastSequence = 0;
  Expected expected = Expected::Stopped;
  std::uint64_t positionSequence = 0;
  double expectedPosition = 0;
};

}  // namespace dojo::platform
