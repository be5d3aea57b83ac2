// The metronome's click: a short decaying sine, made in memory so the scene needs no sound file.
#pragma once

#include "platform/audio/AudioClip.h"

namespace dojo::synth {

// A mono clip of `seconds` at `sampleRate`: a sine of `frequency` hertz fading out.
platform::AudioClip metronomeClick(float frequency, float seconds, int sampleRate);
// One beat at `bpm` for a looping source: the click at its start, silence after. The beat is
// ceil(60000 / bpm) whole milliseconds long, as the taps are counted against it.
platform::AudioClip metronomeBeat(float frequency, float clickSeconds, float bpm, int sampleRate);

}  // namespace dojo::synth
