// The beat tracker's votes for beat periods of 45 ... 90 quarter frames (80 ... 160 BPM at
// 44.1 kHz). Each tempo estimation votes with the gaps between its autocorrelation peaks.
#pragma once

#include <array>
#include <span>

namespace dojo::analysis {

class TempoHistogram {
 public:
  static constexpr int kSize = 91;
  static constexpr int kMinPeriod = 45;
  static constexpr int kMaxPeriod = 90;

  void clear() { votes_.fill(0.0f); }
  float operator[](int period) const { return votes_[period]; }
  std::span<const float> votes() const { return votes_; }

  // Gaps of 3 or less do not vote; the others are doubled up to 45 and halved down to 90.
  static int FoldGap(int gap);
  // One vote for the folded gap between each pair of consecutive peak lags.
  void Vote(std::span<const int> peaks);
  // The period in 1 ... 90 with the most votes; the first wins ties.
  int Best() const;
  // Once the winner holds more than 15 votes, every count becomes count - 7 within 0 ... 7, so
  // the histogram keeps following a tempo that changes.
  void Compress(int period);

 private:
  std::array<float, kSize> votes_{};
};

}  // namespace dojo::analysis
