/*
 * Maps a stored volume onto the mixer's decibel scale and names its preference key and mixer
 * parameter.
 */
#include "session/Volume.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Decibels.h"

namespace dojo::session {

float volumeToDecibels(VolumeKind kind, float value) {
  // std::clamp would pass NaN through, so it is caught first.
  const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  const float span = kind == VolumeKind::Sound ? 22.0f : 20.0f;
  const float floor = kind == VolumeKind::Sound ? -17.0f : -20.0f;
  const float decibels = v * span + floor;
  // Sound at 0.5 gives 0.5 × 22 − 17 = −6 dB.
  return decibels == floor ? platform::silenceDecibels : decibels;
}

std::string_view volumePreferenceKey(VolumeKind kind) {
  return kind == VolumeKind::Sound ? "SoundVolume" : "MusicVolume";
}

std::string_view volumeMixerParameter(VolumeKind kind) {
  return kind == VolumeKind::Sound ? "Hit1" : "Music";
}

}  // namespace dojo::session
