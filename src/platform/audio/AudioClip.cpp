/*
 * Copies blocks of samples into and out of a clip, turning frame offsets into sample indexes. Both
 * directions rely on the buffer holding exactly frames * channels samples, so these fields must
 * change together.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace dojo::platform {

AudioClip::AudioClip(std::string clipName, std::int64_t frameCount, int channelCount, int rate)
    : name(std::move(clipName)),
      channels(channelCount),
      sampleRate(rate),
      frames(frameCount),
      samples(static_cast<std::size_t>(std::max<std::int64_t>(0, frameCount) * std::max(0, channelCount)),
              0.0f) {}

bool AudioClip::setData(std::span<const float> data, std::int64_t frameOffset) {
  if (frameOffset < 0 || frameOffset > frames || channels <= 0) return false;
  const auto start = static_cast<std::size_t>(frameOffset) * static_cast<std::size_t>(channels);
  // In a stereo clip of 100 frames, six samples written at frame 98 start at index 196: four fit
  // and two are dropped. An offset equal to frames copies nothing yet succeeds.
  const auto count = std::min(data.size(), samples.size() - start);
  std::copy_n(data.begin(), count, samples.begin() + static_cast<std::ptrdiff_t>(start));
  return true;
}

bool AudioClip::getData(std::span<float> out, std::int64_t frameOffset) const {
  // On failure, out keeps its old contents.
  if (frameOffset < 0 || frameOffset > frames || channels <= 0) return false;
  const auto start = static_cast<std::size_t>(frameOffset) * static_cast<std::size_t>(channels);
  const auto count = std::min(out.size(), samples.size() - start);
  std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(start), count, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), 0.0f);
  return true;
}

}  // namespace dojo::platform
