// The metronome's click: a short decaying sine, made in memory so the scene needs no sound file.
#pragma once

#include "platform/audio/AudioClip.h"

namespace dojo::synth {

// A mono clip of `seconds` at `sampleRate`: a sine of `frequency` hertz fading out.
platform::AudioClip metronomeClick(float frequency, float seconds, int sampleRate);

}  // namespace dojo::synth
