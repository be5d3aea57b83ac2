/*
 * Turns one band sum per frame into smoothed energy, a midline, flux and ranked onsets. AnalyzeSum
 * stores the newest frame, then runs steps that work further back because they need later frames:
 * peaks are tested 7 frames behind, ranks set 62 behind and turning points of the smoothed curve
 * sought 100 behind. The steps share the per-frame lists, the onsets and the last two minima and
 * maxima, so frames must arrive in order after Init. Results show through analysis_ as they are
 * written.
 */
#include "analysis/OnsetAnalysis.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/SignalUtil.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Log.h"

namespace dojo::analysis {
namespace {

constexpr int kMagnitudeEntries = 1024;  // half of the 2,048-sample spectrum window
constexpr int kOnsetCapacity = 3000;

}  // namespace

OnsetAnalysis::OnsetAnalysis(int start, int end, std::string name)
    : name_(std::move(name)), start_(start), end_(end) {
  onsets_.reserve(kOnsetCapacity);
  onsetIndices_.reserve(kOnsetCapacity);
  analysis_.name = name_;
  // The views point to the member vectors, not to their elements, so Init may resize the vectors
  // without breaking them.
  analysis_.magnitude = ListView<float>(magnitude_);
  analysis_.flux = ListView<float>(flux_);
  analysis_.magnitudeSmooth = ListView<float>(magnitudeSmooth_);
  analysis_.magnitudeAvg = ListView<float>(magnitudeAvg_);
  analysis_.onsets = ReadOnlyMap<int, Onset>(onsets_);
}

void OnsetAnalysis::clearLists() {
  onsetIndices_.clear();
  magnitude_.clear();
  magnitudeSmooth_.clear();
  flux_.clear();
  magnitudeAvg_.clear();
  onsets_.clear();
}

void OnsetAnalysis::Init(int totalFrames) {
  totalFrames_ = std::max(totalFrames, 0);
  clearLists();
  magnitude_.assign(totalFrames_, 0.0f);
  magnitudeSmooth_.assign(totalFrames_, 0.0f);
  flux_.assign(totalFrames_, 0.0f);
  magnitudeAvg_.assign(totalFrames_, 0.0f);
  // Positions kept from an earlier track could lie beyond the new lists.
  prevMin_ = lastMin_ = prevMax_ = lastMax_ = 0;
  // end_ is exclusive, so 1,024 is still a valid end.
  const bool valid =
      end_ <= kMagnitudeEntries && start_ < kMagnitudeEntries && start_ <= end_ && start_ >= 0 && end_ >= 0;
  if (!valid) {
    platform::log::error("Invalid range for analysis " + name_ +
                         ". Range must be within fftWindowSize and start cannot come after end.");
  }
}

// The lists are cleared before the copy, so `data` must not be this object's own analysis(). The
// frame count comes from magnitude alone and bounds the indexing of the other lists, so all four
// must be equally long.
void OnsetAnalysis::Init(const AnalysisData& data) {
  clearLists();
  magnitude_.assign(data.magnitude.begin(), data.magnitude.end());
  flux_.assign(data.flux.begin(), data.flux.end());
  magnitudeSmooth_.assign(data.magnitudeSmooth.begin(), data.magnitudeSmooth.end());
  magnitudeAvg_.assign(data.magnitudeAvg.begin(), data.magnitudeAvg.end());
  for (std::vector<float>* list : {&magnitude_, &flux_, &magnitudeSmooth_, &magnitudeAvg_})
    list->shrink_to_fit();
  for (const auto& [index, onset] : data.onsets) onsets_.insertOrAssign(index, onset);
  totalFrames_ = static_cast<int>(magnitude_.size());
}

void OnsetAnalysis::Analyze(std::span<const float> spectrum, int index) {
  if (index < 0 || index >= totalFrames_) return;
  AnalyzeSum(BandSum(spectrum), index);
}

float OnsetAnalysis::BandSum(std::span<const float> spectrum) const {
  // A band logged as invalid still reads only inside the spectrum.
  const int last = static_cast<int>(spectrum.size());
  return SignalUtil::Sum(spectrum, std::clamp(start_, 0, last), std::clamp(end_, 0, last));
}

// The order matters: smoothing reads the new magnitude, the midline reads the smoothed values, and
// peak picking reads the flux before ranking looks at the onsets.
void OnsetAnalysis::AnalyzeSum(float bandSum, int index) {
  if (index < 0 || index >= totalFrames_) return;
  magnitude_[index] = bandSum;
  Smooth(index, 10, 5);
  UpdateAverage(index);
  // Flux is signed, negative where the energy falls. Frames 0 and 1 keep the 0 from Init.
  if (index > 1) flux_[index] = magnitude_[index] - magnitude_[index - 1];
  PickPeak(index, 1.9f, 12);
  RankOnset(index - 12, 50);
}

// Starts the frame at its raw magnitude, then averages earlier frames again in place, one every
// half window. With 10 and 5, frame 100 is averaged when frames 105, 110, 115, 120 and 125 arrive,
// so its value is not final before the last of these.
void OnsetAnalysis::Smooth(int index, int windowSize, int iterations) {
  magnitudeSmooth_[index] = magnitude_[index];
  const int step = windowSize / 2;
  for (int i = 1; i <= iterations; ++i) SmoothAt(std::max(index - i * step, 0), windowSize);
}

// Averages the entries p - 5 to p + 4 for a window of 10. The divisor stays the full window size
// where the track's edge cuts the window: p = 2 sums frames 1 to 6 but still divides by 10.
void OnsetAnalysis::SmoothAt(int p, int windowSize) {
  const int half = windowSize / 2;
  const int from = std::max(p - half, 1);
  const int to = std::min(p + half, totalFrames_);  // exclusive
  float sum = 0;
  for (int j = from; j < to; ++j) sum += magnitudeSmooth_[j];
  magnitudeSmooth_[p] = sum / static_cast<float>(windowSize);
}

void OnsetAnalysis::UpdateAverage(int index) {
  if (index == totalFrames_ - 1) lastMin_ = lastMax_ = index;
  // A hundred frames back, the smoothing passes, which reach 25 frames, are finished on both sides
  // of q. Until frame 101, q stays at 1.
  const int q = index - 100 > 1 ? index - 100 : 1;
  const std::vector<float>& s = magnitudeSmooth_;
  if (q + 1 < totalFrames_) {
    if (s[q] < s[q - 1] && s[q] < s[q + 1]) {
      prevMin_ = lastMin_;
      lastMin_ = q;
    }
    if (s[q] > s[q - 1] && s[q] > s[q + 1]) {
      prevMax_ = lastMax_;
      lastMax_ = q;
    }
  }
  // Lines through the last two minima and the last two maxima. The spans filled below never
  // evaluate a line whose two ends coincide.
  const auto minLine = [&](int k) {
    return s[prevMin_] + (s[lastMin_] - s[prevMin_]) / static_cast<float>(lastMin_ - prevMin_) *
                             static_cast<float>(k - prevMin_);
  };
  const auto maxLine = [&](int k) {
    return s[prevMax_] + (s[lastMax_] - s[prevMax_]) / static_cast<float>(lastMax_ - prevMax_) *
                             static_cast<float>(k - prevMax_);
  };
  // A maximum after the newest minimum completes both lines up to that minimum. With minima at 100
  // and 140 and maxima at 120 and 160, finding 160 fills frames 120 to 139. Setting prevMin_ to
  // lastMin_ then marks the span as done, so the following frames don't fill it again.
  if (prevMin_ != lastMin_ && lastMin_ < lastMax_) {
    for (int k = prevMax_; k < lastMin_; ++k) magnitudeAvg_[k] = (minLine(k) + maxLine(k)) * 0.5f;
    prevMin_ = lastMin_;
  }
  const int m = lastMin_;
  // The mirror case: a minimum after the newest maximum fills the span from the previous minimum
  // up to that maximum.
  if (prevMax_ != lastMax_ && lastMax_ < m) {
    for (int k = prevMin_; k < lastMax_; ++k) magnitudeAvg_[k] = (minLine(k) + maxLine(k)) * 0.5f;
    prevMax_ = lastMax_;
  }
}

void OnsetAnalysis::PickPeak(int index, float thresholdMultiplier, int thresholdWindowSize) {
  // With a window of 12 this is index - 7, so the threshold's right half ends at index - 1, where
  // flux is already known.
  const int p = std::max(index - thresholdWindowSize / 2 - 1, 0);
  const float t = Threshold(p, thresholdMultiplier, thresholdWindowSize);
  // Frame 0 has no left neighbour (and always flux 0); the newest frames have no right one yet.
  if (p < 1 || p + 1 >= totalFrames_) return;
  // The comparisons are strict, so two equal neighbouring peaks give no onset.
  if (flux_[p] > t && flux_[p] > flux_[p + 1] && flux_[p] > flux_[p - 1]) {
    // Analysing a frame again replaces its onset without listing the frame twice.
    if (onsets_.insertOrAssign(p, Onset{p, flux_[p], 0})) onsetIndices_.push_back(p);
  }
}

float OnsetAnalysis::Threshold(int p, float multiplier, int windowSize) const {
  const int half = windowSize / 2;
  const int hi = std::min(p + half, static_cast<int>(flux_.size()) - 1);
  const int lo = std::max(p - half, 0);
  float sum = 0;
  for (int k = lo; k <= hi; ++k) sum += std::fabs(flux_[k]);
  // The divisor is the span, not the count; a one-frame track has no span.
  const int span = std::max(hi - lo, 1);
  // A full window of 12 sums 13 values: if all are 2, the threshold is 26 / 12 x 1.9, about 4.1.
  // The floor of 3 keeps small ripples in quiet passages from counting as onsets, and the cap of
  // 70 lets a strong peak through in loud ones.
  return std::clamp(sum / static_cast<float>(span) * multiplier, 3.0f, 70.0f);
}

void OnsetAnalysis::RankOnset(int i, int windowSize) {
  // Called with index - 12, this ranks frame index - 62. Peaks have by then been tested up to 55
  // frames after it, so its near successors are known.
  const int p = std::max(i - windowSize, 0);
  if (!onsets_.contains(p)) return;
  // The onset is recent, so look for it from the newest end.
  const auto found = std::find(onsetIndices_.rbegin(), onsetIndices_.rend(), p);
  if (found == onsetIndices_.rend()) return;
  // Turns the reverse iterator into a forward position: for the newest of 8 onsets the distance to
  // rend() is 8, giving 7.
  const int a = static_cast<int>(onsetIndices_.rend() - found) - 1;
  const int n = static_cast<int>(onsetIndices_.size());
  int rank = n - a;
  // Compares the onsets d places before and after. A pair counts if this flux beats both, or if
  // both lie more than half a window away. Since d falls and later hits overwrite earlier ones,
  // the nearest pair that counts decides: 5 for d = 1, and 1 if only d = 5 does.
  for (int d = 5; d >= 1; --d) {
    if (a - d <= 0 || a + d >= n) continue;
    const int earlier = onsetIndices_[a - d];
    const int later = onsetIndices_[a + d];
    if (flux_[p] > flux_[later] && flux_[p] > flux_[earlier]) rank = 6 - d;
    if (earlier < p - windowSize / 2 && later > p + windowSize / 2) rank = 6 - d;
  }
  Onset updated = *onsets_.find(p);
  updated.rank = rank;
  onsets_.insertOrAssign(p, updated);
}

// Curves and onset strengths are subtracted from the base line and ranks added to it, so the ranks
// appear on its opposite side.
void OnsetAnalysis::DrawDebugLines(int index, int h, platform::DrawList& out) const {
  const float base = static_cast<float>(h) * 100.0f;
  const platform::Color red{255, 0, 0, 255}, black{0, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255},
      white{255, 255, 255, 255};
  const auto curve = [&](const std::vector<float>& list, platform::Color color) {
    for (int i = index; i + 1 < index + 299 && i + 1 < totalFrames_; ++i) {
      if (i < 0) continue;
      const float x = static_cast<float>(i - index);
      out.add(platform::LineCommand{x, base - list[i], x + 1, base - list[i + 1], color});
    }
  };
  curve(magnitude_, red);
  curve(magnitudeSmooth_, red);
  curve(magnitudeAvg_, black);
  curve(flux_, blue);
  for (const auto& [frame, onset] : onsets_) {
    if (frame < index || frame >= index + 299) continue;
    const float x = static_cast<float>(frame - index);
    out.add(platform::LineCommand{x, base, x, base - onset.strength, green});
    out.add(platform::LineCommand{x, base, x, base + static_cast<float>(onset.rank), white});
  }
}

}  // namespace dojo::analysis
