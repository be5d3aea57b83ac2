// How a file of more than two channels becomes the stereo the game plays and analyses: every
// channel goes to the left side, the right side or both, and each side is the average of the
// channels that go to it, so the mix never clips and a channel heard on both sides counts on both.
#pragma once

#include <span>
#include <vector>

namespace dojo::platform {

struct StereoDownMix {
  enum class Side { Left, Right, Both };
  // The channel orders files use when they carry no channel map.
  enum class Order {
    Wave,    // WAV, FLAC, AIFF: front left, front right, centre, LFE, back / side pairs
    Vorbis,  // Ogg Vorbis: front left, centre, front right, surround pairs, LFE last
  };

  std::vector<Side> sides;  // one per input channel

  // The usual layout of 3 to 8 channels in that order; from 9 channels on, even-numbered
  // channels go left and odd-numbered right. Centre, LFE and back-centre channels go to both.
  static StereoDownMix ofLayout(int channels, Order order);

  // `in` holds whole frames of sides.size() channels; `out` receives two samples per frame.
  void apply(std::span<const float> in, std::span<float> out) const;
};

}  // namespace dojo::platform
