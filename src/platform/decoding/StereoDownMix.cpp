#include "platform/decoding/StereoDownMix.h"

#include <algorithm>

namespace dojo::platform {

namespace {

using Side = StereoDownMix::Side;
constexpr Side L = Side::Left;
constexpr Side R = Side::Right;
constexpr Side B = Side::Both;

}  // namespace

StereoDownMix StereoDownMix::ofLayout(int channels, Order order) {
  static const std::vector<Side> wave[] = {
      {L, R, B},                 // L R C
      {L, R, L, R},              // FL FR BL BR
      {L, R, B, L, R},           // FL FR C BL BR
      {L, R, B, B, L, R},        // FL FR C LFE BL BR
      {L, R, B, B, B, L, R},     // FL FR C LFE BC SL SR
      {L, R, B, B, L, R, L, R},  // FL FR C LFE BL BR SL SR
  };
  static const std::vector<Side> vorbis[] = {
      {L, B, R},                 // L C R
      {L, R, L, R},              // FL FR RL RR
      {L, B, R, L, R},           // FL C FR RL RR
      {L, B, R, L, R, B},        // FL C FR RL RR LFE
      {L, B, R, L, R, B, B},     // FL C FR SL SR RC LFE
      {L, B, R, L, R, L, R, B},  // FL C FR SL SR RL RR LFE
  };
  StereoDownMix mix;
  if (channels >= 3 && channels <= 8) {
    mix.sides = (order == Order::Vorbis ? vorbis : wave)[channels - 3];
    return mix;
  }
  for (int c = 0; c < channels; ++c) mix.sides.push_back(c % 2 == 0 ? L : R);
  return mix;
}

void StereoDownMix::apply(std::span<const float> in, std::span<float> out) const {
  const std::size_t channels = sides.size();
  if (channels == 0) return;
  const std::size_t frames = std::min(in.size() / channels, out.size() / 2);
  std::size_t toLeft = 0;
  std::size_t toRight = 0;
  for (Side side : sides) {
    toLeft += side != Side::Right ? 1 : 0;
    toRight += side != Side::Left ? 1 : 0;
  }
  // A side nothing goes to hears the other one.
  const float leftScale = toLeft > 0 ? 1.0f / static_cast<float>(toLeft) : 0.0f;
  const float rightScale = toRight > 0 ? 1.0f / static_cast<float>(toRight) : 0.0f;
  for (std::size_t f = 0; f < frames; ++f) {
    const float* frame = in.data() + f * channels;
    float left = 0;
    float right = 0;
    for (std::size_t c = 0; c < channels; ++c) {
      if (sides[c] != Side::Right) left += frame[c];
      if (sides[c] != Side::Left) right += frame[c];
    }
    left *= leftScale;
    right *= rightScale;
    out[2 * f] = toLeft > 0 ? left : right;
    out[2 * f + 1] = toRight > 0 ? right : left;
  }
}

}  // namespace dojo::platform
