/*
 * Turns elapsed seconds into whole frames for the mixer to render or skip.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace dojo::platform {

HeadlessAudioDevice::HeadlessAudioDevice(int sampleRate, Output output) : mix(sampleRate), mode(output) {}

void HeadlessAudioDevice::advance(double seconds) {
  mix.pump();
  if (!(seconds > 0) || !std::isfinite(seconds)) {
    output.clear();
    return;
  }
  // Two calls worth 0.48 frames each: the first rounds to 0 and leaves 0.48, the second reaches
  // 0.96, mixes 1 frame and leaves −0.04.
  const double exact = seconds * mix.sampleRate() + remainder;
  const double frames = std::max(0.0, std::round(exact));
  remainder = exact - frames;
  if (mode == Output::Skipped && !mix.masterListened()) {
    mix.skip(std::size_t(frames));
    return;
  }
  output.assign(std::size_t(frames) * 2, 0.0f);
  mix.render(output);
}

}  // namespace dojo::platform
