/*
 * Finds a tempo in a stream of flux values and turns it into beats at frame positions. FeedFlux
 * stores a value and, when a hop is due, runs EstimateTempo, which chains autocorrelation, comb
 * averages, peak search, histogram vote and phase alignment, with later steps reading the arrays
 * of earlier ones. period_ and phase_ carry over between estimations and drive the accumulator
 * that calls AddBeat. beatIndices_ and beatMap_ must hold the same frames, so they change
 * together. FillStart and FillEnd extend the grid afterwards, and the look-ups search the sorted
 * indices.
 */
#include "analysis/BeatTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/SignalUtil.h"
#include "platform/drawing/DrawList.h"

namespace dojo::analysis {
namespace {

constexpr int kBeatCapacity = 3000;
// Lags near 0 compare the window almost with itself and would usually win, so the search starts
// later. Ending at 594 leaves room for FindPeaks to read lag + 1.
constexpr int kBestLagFirst = 40, kBestLagLast = 594;
constexpr int kCombFirst = 45, kCombLast = 179;

// Rounds halves to even, as the grid's frame and tempo values are defined.
inline float roundEven(float x) { return std::nearbyint(x); }

typedef float Vec8 __attribute__((vector_size(32)));

// The autocorrelation's sums a[k] * a[o + j + k] over k < size - o - j, for the four lags
// o + j (j = 0..3) at once. Each lag keeps eight running sums in a fixed order, so the result is
// the same on every run and on every processor; sharing the loads of `a` and keeping the sums
// running lets the additions overlap. Built twice: with eight-lane instructions for processors
// that have them, and with two four-lane halves for the others (the same sums, the same bits).
__attribute__((target_clones("avx", "default"))) void dotsOfFourLags(const float* a, int o, int size,
                                                                     float* out) {
  Vec8 s[4] = {};
  // The overlap of the longest of the four lags bounds the shared loop, so no lag reads past the
  // end. With size 1240 and o = 596 it is 641: the loop stops at k = 640 and the tails add 4, 3, 2
  // and 1 products.
  const int shortest = size - o - 3;
  int k = 0;
  for (; k + 8 <= shortest; k += 8) {
    Vec8 a8;
    std::memcpy(&a8, a + k, sizeof a8);
    for (int j = 0; j < 4; ++j) {
      Vec8 b8;
      std::memcpy(&b8, a + o + j + k, sizeof b8);
      s[j] += a8 * b8;
    }
  }
  for (int j = 0; j < 4; ++j) {
    const float* b = a + o + j;
    const int n = size - o - j;
    int i = k;
    for (; i + 8 <= n; i += 8) {
      Vec8 a8, b8;
      std::memcpy(&a8, a + i, sizeof a8);
      std::memcpy(&b8, b + i, sizeof b8);
      s[j] += a8 * b8;
    }
    const float s0 = s[j][0] + s[j][4], s1 = s[j][1] + s[j][5], s2 = s[j][2] + s[j][6],
                s3 = s[j][3] + s[j][7];
    float sum = (s0 + s1) + (s2 + s3);
    for (; i < n; ++i) sum += a[i] * b[i];
    out[j] = sum;
  }
}

}  // namespace

BeatTracker::BeatTracker() {
  // Strict local maxima are never neighbours, so at most 297 peaks and the leading 0 fit here
  // without reallocation.
  peaks_.reserve(kLagCount);
  beatIndices_.reserve(kBeatCapacity);
  beatMap_.reserve(kBeatCapacity);
}

void BeatTracker::Init(float frameLength) {
  frameLength_ = frameLength;
  ring_.fill(0);
  window_.fill(0);
  upsampled_.fill(0);
  autocorrelation_.fill(0);
  periodicity_.fill(0);
  phaseScores_.fill(0);
  tempoHistogram_.clear();
  peaks_.clear();
  sampleCount_ = bestLag_ = period_ = 0;
  phaseSnapshot_ = phase_ = 0;
  beatIndices_.clear();
  beatMap_.clear();
}

// Both arguments must name the same frames: MostFrequentLength and FillStart dereference the map
// entry of a listed index without a test.
void BeatTracker::Init(std::span<const int> beatIndices, const ReadOnlyMap<int, Beat>& beats) {
  beatIndices_.assign(beatIndices.begin(), beatIndices.end());
  beatMap_.clear();
  for (const auto& [index, beat] : beats) beatMap_.insertOrAssign(index, beat);
}

void BeatTracker::FeedFlux(float sample) {
  ring_[sampleCount_ % kWindowSize] = sample;
  if (sampleCount_ > kWindowSize && sampleCount_ % kHop == 0) {
    // Unrolls the ring oldest first: i = 309 lands on the slot just written. The first run comes
    // at sampleCount_ 320.
    for (int i = 0; i < kWindowSize; ++i) window_[i] = ring_[(sampleCount_ + i + 1) % kWindowSize];
    phaseSnapshot_ = phase_;
    EstimateTempo();
  }
  if (period_ > 5) {
    const float period = static_cast<float>(period_);
    if (period_ > 20 && phase_ > period) {
      phase_ -= period;
      // The phase is aligned to the start of the window, so a beat is placed 310 frames behind the
      // newest value. The length turns quarter frames into frames: period 120 gives 30.
      AddBeat(sampleCount_ - kWindowSize, period * 0.25f);
    }
    phase_ += 4;
  }
  ++sampleCount_;
}

void BeatTracker::EstimateTempo() {
  SignalUtil::Smooth(window_, 4);
  SignalUtil::Smooth(window_, 4);
  std::fill(window_.begin(), window_.begin() + 5, 0.0f);
  std::fill(window_.end() - 5, window_.end(), 0.0f);
  SignalUtil::Upsample(window_, upsampled_, 4);

  static_assert(kLagCount % 4 == 0);
  for (int o = 0; o < kLagCount; o += 4) {
    float dots[4];
    dotsOfFourLags(upsampled_.data(), o, kUpsampledSize, dots);
    for (int j = 0; j < 4; ++j)
      autocorrelation_[o + j] = dots[j] / static_cast<float>(kUpsampledSize - o - j) * 10.0f;
  }
  bestLag_ = kBestLagFirst;
  for (int lag = kBestLagFirst + 1; lag <= kBestLagLast; ++lag) {
    if (autocorrelation_[lag] > autocorrelation_[bestLag_]) bestLag_ = lag;
  }
  // A window without any correlation (silence, a constant level) has no periodicity: it casts
  // no votes and leaves period and phase as they are, instead of dividing by zero.
  const float norm = autocorrelation_[bestLag_];
  if (!(std::fabs(norm) > 0.0f)) return;
  // Afterwards a positive best lag stands at 1, which lets FindPeaks use fixed thresholds whatever
  // the loudness.
  for (float& v : autocorrelation_) v /= norm;

  for (int k = kCombFirst; k <= kCombLast; ++k) {
    float sum = 0;
    int count = 0;
    // Averages the multiples of k, so short periods gain nothing from having more of them: 45 has
    // 13 below 600, 179 has 3.
    for (int i = k; i < kLagCount; i += k, ++count) sum += autocorrelation_[i];
    periodicity_[k] = sum / static_cast<float>(count);
  }
  int strongest = kCombFirst;
  for (int k = kCombFirst + 1; k < kCombLast; ++k) {
    if (periodicity_[k] > periodicity_[strongest]) strongest = k;
  }
  FindPeaks(strongest);
  peaks_.insert(peaks_.begin(), 0);
  tempoHistogram_.Vote(peaks_);
  period_ = tempoHistogram_.Best();
  tempoHistogram_.Compress(period_);
  AlignPhase();
}

void BeatTracker::FindPeaks(int strongestComb) {
  peaks_.clear();
  // period_ is still the one of the previous estimation; once it has gathered 7 in the histogram,
  // weaker peaks no longer count.
  const float threshold = tempoHistogram_[period_] < 7.0f ? 0.25f : 0.425f;
  const auto& ac = autocorrelation_;
  for (int j = 1; j <= kBestLagLast; ++j) {
    int d = j;
    while (d < kCombFirst) d *= 2;
    while (d > kCombLast) d /= 2;
    // d is the lag folded by octaves into 45..179, so lag 400 becomes 100 and lag 10 becomes 80.
    // The better of its comb and the comb at half of it weights the peak.
    const float g = periodicity_[d / 2] > periodicity_[d] ? periodicity_[d / 2] : periodicity_[d];
    if (ac[j] > ac[j + 1] && ac[j] * std::max(g, 0.0f) > threshold && ac[j] > ac[j - 1]) peaks_.push_back(j);
  }
  if (!peaks_.empty()) return;
  // No peak passed: the best lag is still accepted when the lag at half or twice its length is
  // nearly as strong.
  if (ac[bestLag_ / 2] > 0.75f || (2 * bestLag_ < kLagCount && ac[2 * bestLag_] > 0.75f)) {
    peaks_.push_back(bestLag_);
    return;
  }
  if (period_ <= 5) {
    // No tempo yet: take the strongest comb, folded into the beat range.
    int b = strongestComb;
    while (b < TempoHistogram::kMaxPeriod) b *= 2;
    while (b > TempoHistogram::kMaxPeriod) b /= 2;
    peaks_.push_back(b);
  }
}

// Scores each offset by the flux at pulses one period apart and nudges phase_ towards the best
// one. period_ must be at least 1, as it is both loop step and divisor.
void BeatTracker::AlignPhase() {
  for (int o = 0; o < kPhaseOffsets; ++o) {
    float sum = 0;
    for (int i = 0; i <= kUpsampledSize - 1 - o; i += period_) sum += upsampled_[o + i];
    phaseScores_[o] = sum / static_cast<float>((kUpsampledSize - o) / period_);
  }
  int q = 0;
  for (int o = 1; o <= kPhaseOffsets - 2; ++o) {
    if (phaseScores_[o] > phaseScores_[q] && phaseScores_[o] > phaseScores_[o + 1] &&
        phaseScores_[o] > phaseScores_[o - 1]) {
      q = o;
    }
  }
  // The phase wanted at the window start reaches the period after q more quarter frames: period
  // 120 and q = 30 want 90.
  float error = q < kPhaseOffsets - 1 ? static_cast<float>(period_ - q % period_) : 0.0f;
  error -= phaseSnapshot_;
  // Beyond half a period the other way round is shorter. With 90 wanted and 10 held, the error 80
  // exceeds 60, so the phase steps back. Steps of 2 keep one odd window from moving the grid far.
  if (std::fabs(error) > static_cast<float>(period_) * 0.5f) {
    phase_ += error > 0 ? -2.0f : 2.0f;
  } else if (error > 2) {
    phase_ += 2;
  } else if (error < -2) {
    phase_ -= 2;
  }
}

void BeatTracker::AddBeat(int index, float beatLength) {
  // Beats arrive in frame order; one out of order still lands in place, so look-ups stay valid.
  const auto at = std::lower_bound(beatIndices_.begin(), beatIndices_.end(), index);
  if (at == beatIndices_.end() || *at != index) beatIndices_.insert(at, index);
  const std::size_t n = beatIndices_.size();
  const std::size_t from = n > 20 ? n - 20 : 0;
  float spacing = beatLength;
  if (n - from >= 2) {
    // Averaging up to 20 beats evens out whole-frame rounding. A mean of 25 frames at 0.02 s per
    // frame gives 120 BPM; a lone beat uses its own length.
    spacing = static_cast<float>(beatIndices_[n - 1] - beatIndices_[from]) / static_cast<float>(n - 1 - from);
  }
  const float bpm = std::clamp(roundEven(60.0f / (spacing * frameLength_)), 0.0f, 199.0f);
  beatMap_.insertOrAssign(index, Beat{beatLength, bpm, index});
}

// Counts by exact comparison, which works because tracked lengths are whole quarters of a frame.
// On a tie the length met first wins.
float BeatTracker::MostFrequentLength(std::size_t first, std::size_t count) const {
  float best = 0;
  int bestCount = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    const float length = beatMap_.find(beatIndices_[i])->length;
    int occurrences = 0;
    for (std::size_t j = first; j < first + count; ++j) {
      occurrences += beatMap_.find(beatIndices_[j])->length == length ? 1 : 0;
    }
    if (occurrences > bestCount) {
      best = length;
      bestCount = occurrences;
    }
  }
  return best;
}

void BeatTracker::FillStart() {
  if (beatIndices_.size() < 10) return;
  const std::size_t m = std::min<std::size_t>(beatIndices_.size(), 20);
  const float length = MostFrequentLength(0, m);
  // Besides rejecting useless lengths, this keeps the loop below moving: a length of 0 would never
  // end it.
  if (length < 1) return;
  int first = beatIndices_[0];
  for (std::size_t i = 0; i < m; ++i) {
    if (beatMap_.find(beatIndices_[i])->length == length) {
      first = beatIndices_[i];
      break;
    }
  }
  // Beats before the first steady one leave both containers, so the back-fill replaces them.
  beatIndices_.erase(beatIndices_.begin(), std::lower_bound(beatIndices_.begin(), beatIndices_.end(), first));
  beatMap_.eraseBelow(first);
  const float bpm = beatMap_.find(beatIndices_.back())->bpm;
  for (float x = static_cast<float>(first); x > length;) {
    // x stays unrounded so errors do not add up: from 100 with length 29.75 the beats fall on 70,
    // 40 and 11. Going downwards, inserting at the front keeps the list ascending.
    x -= length;
    const int index = static_cast<int>(roundEven(x));
    if (beatMap_.insertIfAbsent(index, Beat{length, bpm, index}))
      beatIndices_.insert(beatIndices_.begin(), index);
  }
}

// Tracked beats trail the fed frames by 310, and this fills that tail. With 1000 frames fed, the
// last beat at 690 and length 30, it adds 720 to 960.
void BeatTracker::FillEnd() {
  if (beatIndices_.size() < 40) return;
  const float length = MostFrequentLength(beatIndices_.size() - 30, 30);
  // Lengths come from positive periods; a stored grid with zero lengths has nothing to extend.
  if (!(length > 0)) return;
  const int last = beatIndices_.back();
  // No more beats than fed frames, whatever a stored length holds.
  const double count = std::min(static_cast<double>(static_cast<float>(sampleCount_ - last) / length),
                                static_cast<double>(sampleCount_));
  for (int i = 1; i < static_cast<int>(count); ++i) {
    AddBeat(last + static_cast<int>(roundEven(length * static_cast<float>(i))), length);
  }
}

int BeatTracker::NextBeatIndex(int index) const {
  if (beatIndices_.empty()) return 0;
  const auto at = std::lower_bound(beatIndices_.begin(), beatIndices_.end(), index);
  return at == beatIndices_.end() ? beatIndices_.back() : *at;
}

// Strictly before index, unlike NextBeatIndex: with beats 10, 40 and 70, frame 40 gives 10 here
// and 40 there.
int BeatTracker::PrevBeatIndex(int index) const {
  if (beatIndices_.empty()) return 0;
  const auto at = std::lower_bound(beatIndices_.begin(), beatIndices_.end(), index);
  return at == beatIndices_.begin() ? beatIndices_.front() : *(at - 1);
}

Beat BeatTracker::GetBeat(int index) const {
  if (beatIndices_.empty()) return Beat{};
  const Beat* beat = beatMap_.find(NextBeatIndex(index));
  return beat ? *beat : Beat{};
}

Beat BeatTracker::GetPreviousBeat(int index) const {
  if (beatIndices_.empty()) return Beat{};
  const Beat* beat = beatMap_.find(PrevBeatIndex(index));
  return beat ? *beat : Beat{};
}

float BeatTracker::BeatPhase(float index) const {
  // Rounding up puts 40.25 after a beat at 40; truncating would choose that beat as the next one
  // and push the phase above 1.
  const int i = static_cast<int>(std::ceil(index));
  const int next = NextBeatIndex(i), prev = PrevBeatIndex(i);
  // Before the first beat and after the last both look-ups agree, and the division would be by
  // zero.
  if (next == prev) return 0;
  return 1.0f - (static_cast<float>(next) - index) / static_cast<float>(next - prev);
}

int BeatTracker::BeatType(int index, float min) const {
  if (beatIndices_.empty()) return 0;
  const int next = NextBeatIndex(index), prev = PrevBeatIndex(index);
  const Beat* previous = beatMap_.find(prev);
  const float length = previous ? previous->length : 0.0f;
  const int span = next - prev;
  const int ahead = next - index;
  if (index == next) return 1;
  if (length * 0.5f < min) return 0;
  // Positions are counted back from the next beat in whole frames: between 40 and 70 the half is
  // frame 55, the quarters 63 and 48. Outside the grid span is 0 and ahead is not, so nothing
  // matches.
  if (ahead == span / 2) return 2;
  if (length * 0.25f < min) return 0;
  if (ahead == span / 4 || ahead == span / 2 + span / 4) return 4;
  return 0;
}

void BeatTracker::DrawDebugLines(int currentFrame, platform::DrawList& out) const {
  const platform::Color beatColor{255, 255, 0, 255}, curveColor{0, 200, 255, 255};
  for (int frame = currentFrame; frame < currentFrame + 300; ++frame) {
    const int type = BeatType(frame);
    if (type == 0) continue;
    const float x = static_cast<float>(frame - currentFrame);
    out.add(platform::LineCommand{x, 0, x, 40.0f / static_cast<float>(type), beatColor});
  }
  for (int lag = 0; lag + 1 < kLagCount; ++lag) {
    const float x = static_cast<float>(lag) * 0.5f;
    // Half a unit per lag makes the curve about as wide as the 300 frames; a value of 1 is drawn
    // at 50, 0 at 100.
    out.add(platform::LineCommand{x, 100 - autocorrelation_[lag] * 50, x + 0.5f,
                                  100 - autocorrelation_[lag + 1] * 50, curveColor});
  }
}

}  // namespace dojo::analysis
