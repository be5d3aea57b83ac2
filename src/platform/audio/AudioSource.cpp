/*
 * Controls one mixer slot whose changes take effect later. Each change to playback or clip returns
 * a sequence number; until the mixer reports that number as applied, questions are answered from
 * the expected state and position, afterwards from the report. With a negative slot there is
 * nothing to play, but clip, pitch, volume, loop and group are still remembered.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioCapture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

namespace dojo::platform {

namespace {
constexpr float maxPitch = 1000.0f;
}

AudioSource::AudioSource(Mixer& owner) : mixer(owner) {
  slot = mixer.attachSource(lastSequence);
  positionSequence = lastSequence;
}

// Clip and capture are handed to the mixer instead of being released here, since it was given the
// capture as a raw pointer.
AudioSource::~AudioSource() {
  if (slot >= 0) mixer.detachSource(slot, std::move(currentClip), std::move(capture));
}

AudioSource::Expected AudioSource::playback() const {
  if (slot < 0) return Expected::Stopped;
  const Mixer::SourceReport report = mixer.sourceReport(slot);
  if (report.appliedSequence < lastSequence) return expected;
  if (report.playing) return Expected::Playing;
  // A report of not playing fits both a pause and a clip that ran out; the expected state tells
  // them apart.
  return expected == Expected::Paused ? Expected::Paused : Expected::Stopped;
}

// Callers check the slot first. Without a new position, as for a pause, the reported position
// stays in use.
void AudioSource::change(Mixer::SourceChange kind, double position, std::optional<double> newPosition) {
  lastSequence = mixer.changeSource(slot, kind, position);
  if (newPosition) {
    positionSequence = lastSequence;
    expectedPosition = *newPosition;
  }
}

// Even the same clip again stops playback and rewinds to 0.
void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (slot < 0) {
    currentClip = std::move(clip);
    return;
  }
  std::shared_ptr<const AudioClip> old = std::move(currentClip);
  currentClip = std::move(clip);
  lastSequence = mixer.setSourceClip(slot, currentClip, std::move(old));
  positionSequence = lastSequence;
  expectedPosition = 0;
  expected = Expected::Stopped;
}

void AudioSource::play() {
  if (slot < 0 || !Mixer::canPlay(currentClip.get())) return;
  // A stopped source starts where it was last set, so a seek before play counts; a playing or
  // paused one restarts at 0.
  const double start = playback() == Expected::Stopped ? double(timeSamples()) : 0.0;
  change(Mixer::SourceChange::Play, start, start);
  expected = Expected::Playing;
}

void AudioSource::pause() {
  if (playback() != Expected::Playing) return;
  change(Mixer::SourceChange::Pause, 0, std::nullopt);
  expected = Expected::Paused;
}

void AudioSource::unpause() {
  if (playback() != Expected::Paused) return;
  change(Mixer::SourceChange::UnPause, 0, std::nullopt);
  expected = Expected::Playing;
}

void AudioSource::stop() {
  if (slot < 0) return;
  change(Mixer::SourceChange::Stop, 0, 0.0);
  expected = Expected::Stopped;
}

bool AudioSource::isPlaying() const { return playback() == Expected::Playing; }

std::int64_t AudioSource::timeSamples() const {
  if (slot < 0) return 0;
  const Mixer::SourceReport report = mixer.sourceReport(slot);
  // Compared with the last position change, not the last change: if a seek is 7 and a pause 8, a
  // report at 7 already gives the position.
  const double position = report.appliedSequence < positionSequence ? expectedPosition : report.position;
  return std::int64_t(std::floor(position));
}

void AudioSource::setTimeSamples(std::int64_t position) {
  if (slot < 0 || !Mixer::canPlay(currentClip.get())) return;
  // For 1000 frames, 5000 becomes 999 and -3 becomes 0.
  const double clamped = double(std::clamp<std::int64_t>(position, 0, currentClip->frames - 1));
  change(Mixer::SourceChange::Seek, clamped, clamped);
}

void AudioSource::setPitch(float pitch) {
  // Clamping would let NaN through, hence the separate test.
  currentPitch = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, maxPitch) : 0.0f;
  if (slot >= 0) mixer.setSourcePitch(slot, currentPitch);
}

void AudioSource::setVolume(float volume) {
  currentVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (slot >= 0) mixer.setSourceVolume(slot, currentVolume);
}

void AudioSource::setLoop(bool loop) {
  looping = loop;
  if (slot >= 0) mixer.setSourceLoop(slot, loop);
}

void AudioSource::setOutputGroup(MixerGroup outputGroup) {
  group = outputGroup;
  if (slot >= 0) mixer.setSourceGroup(slot, outputGroup);
}

// Leaves the source's own clip, state and position untouched.
bool AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (slot < 0) return false;
  const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
  return mixer.playOneShot(slot, std::move(clip), scale);
}

bool AudioSource::getSpectrumData(std::span<float> out, int channel, FftWindow window) {
  // The capture is created on first request and fills only from then on.
  if (slot >= 0 && !capture) {
    capture = std::make_shared<AudioCapture>();
    mixer.setSourceCapture(slot, capture.get());
  }
  if (!capture) {
    std::fill(out.begin(), out.end(), 0.0f);
    return false;
  }
  return mixer.sourceSpectrum(*capture, out, channel, window);
}

}  // namespace dojo::platform
