#include "analysis/Segmenter.h"

#include <algorithm>
#include <cmath>

namespace dojo::analysis {
namespace {

constexpr int kChangeCapacity = 256;

// The span's size: the level step combined with its duration in frames scaled by 0.1.
float spanSize(float fromLevel, float toLevel, int from, int to) {
  const float level = toLevel - fromLevel;
  const float duration = static_cast<float>(to) * 0.1f - static_cast<float>(from) * 0.1f;
  return std::sqrt(level * level + duration * duration);
}

// The frame of [from, to) where the smoothed level steps most in the given direction (+1 up,
// -1 down); `from` when it never steps that way.
int steepestStep(const ListView<float>& smoothed, int from, int to, float direction) {
  int steepest = from;
  float best = 0;
  for (int k = from; k < to; ++k) {
    const float d = direction * (smoothed[k + 1] - smoothed[k]);
    if (d > best) {
      steepest = k;
      best = d;
    }
  }
  return steepest;
}

}  // namespace

Segmenter::Segmenter(const AnalysisData& analysis) : analysis_(analysis) {
  changeMap_.reserve(kChangeCapacity);
  changeIndices_.reserve(kChangeCapacity);
}

void Segmenter::Init() {
  prevDelta_ = 0;
  riseStart_ = riseEnd_ = fallStart_ = fallEnd_ = 0;
  rising_ = falling_ = false;
  changeMap_.clear();
  changeIndices_.clear();
}

void Segmenter::Init(std::span<const int> changeIndices, const ReadOnlyMap<int, float>& changes) {
  changeIndices_.assign(changeIndices.begin(), changeIndices.end());
  changeMap_.clear();
  for (const auto& [index, value] : changes) changeMap_.insertOrAssign(index, value);
}

void Segmenter::Step(int index) {
  const ListView<float>& avg = analysis_.magnitudeAvg;
  const ListView<float>& sm = analysis_.magnitudeSmooth;
  if (index < 0 || static_cast<std::size_t>(index) + 1 >= avg.size()) return;
  const float delta = avg[index + 1] - avg[index];

  if (delta >= 0.05f && prevDelta_ < 0.05f && !rising_) {
    riseStart_ = index;
    rising_ = true;
  }
  if (delta <= -0.08f && prevDelta_ > -0.08f && !falling_) {
    fallStart_ = index;
    falling_ = true;
  }
  if (delta < 0.04f && prevDelta_ > 0.04f && rising_) {
    const float threshold = delta > -0.04f ? 12.0f : 22.0f;
    riseEnd_ = index;
    rising_ = false;
    const int steepest = steepestStep(sm, riseStart_, riseEnd_, 1.0f);
    if (spanSize(avg[riseStart_], avg[riseEnd_], riseStart_, riseEnd_) > threshold) {
      Record(steepest, avg[riseEnd_]);
    }
  }
  if (delta > -0.04f && prevDelta_ < -0.04f && falling_) {
    const float threshold = delta < 0.04f ? 15.0f : 22.0f;
    fallEnd_ = index;
    falling_ = false;
    const int steepest = steepestStep(sm, fallStart_, fallEnd_, -1.0f);
    if (spanSize(avg[fallStart_], avg[fallEnd_], fallStart_, fallEnd_) > threshold) {
      Record(steepest, -avg[fallEnd_]);
    }
  }
  prevDelta_ = delta;
}

void Segmenter::Record(int index, float value) {
  // The first record of a frame stays. A rise left open across a fall can end after it, so the
  // frame goes to its sorted place rather than the end, keeping the look-ups valid.
  if (!changeMap_.insertIfAbsent(index, value)) return;
  changeIndices_.insert(std::lower_bound(changeIndices_.begin(), changeIndices_.end(), index), index);
}

int Segmenter::NextChangeIndex(int index) const {
  if (changeIndices_.empty()) return 0;
  const auto at = std::lower_bound(changeIndices_.begin(), changeIndices_.end(), index);
  return at == changeIndices_.end() ? changeIndices_.back() : *at;
}

int Segmenter::PrevChangeIndex(int index) const {
  if (changeIndices_.empty()) return 0;
  const auto at = std::lower_bound(changeIndices_.begin(), changeIndices_.end(), index);
  return at == changeIndices_.begin() ? changeIndices_.front() : *(at - 1);
}

bool Segmenter::IsChange(int index) const {
  return !changeIndices_.empty() && NextChangeIndex(index) == index;
}

float Segmenter::valueAt(int index) const {
  const float* value = changeMap_.find(index);
  return value ? *value : 0.0f;
}

float Segmenter::NextChangeValue(int index) const {
  return changeIndices_.empty() ? 0.0f : valueAt(NextChangeIndex(index));
}

float Segmenter::PrevChangeValue(int index) const {
  return changeIndices_.empty() ? 0.0f : valueAt(PrevChangeIndex(index));
}

}  // namespace dojo::analysis
