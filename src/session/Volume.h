// The stored sound and music volumes (0 … 1) as mixer levels in decibels: applied by the level
// director at scene start and by the settings screen when a slider moves.
#pragma once

#include <string_view>

namespace dojo::session {

// Sound is the mixer's "Hit1" parameter (effects), Music its "Music" parameter.
enum class VolumeKind { Sound, Music };

// Sound: clamp(v, 0, 1) × 22 − 17 dB; Music: clamp(v, 0, 1) × 20 − 20 dB. The bottom of either
// range (and a value that is not a number) is silence, −80 dB, not a quiet −17 or −20 dB.
float volumeToDecibels(VolumeKind kind, float value);

// The stored-preference key and the mixer parameter of each kind.
std::string_view volumePreferenceKey(VolumeKind kind);
std::string_view volumeMixerParameter(VolumeKind kind);

}  // namespace dojo::session
