// Turns the All band's flux into a beat grid, online: a phase accumulator emits beats at the
// current period, and every 20 fed values a tempo estimation over the last 310 values corrects
// period and phase. The estimation runs synchronously inside FeedFlux, at the point it is due,
// so a grid depends only on the fed values (no worker pool, no lock). Fed by the thread that
// analyses the frames; read by the main thread once the analysis is ready.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "analysis/Beat.h"
#include "analysis/ListView.h"
#include "analysis/ReadOnlyMap.h"
#include "analysis/SortedMap.h"
#include "analysis/TempoHistogram.h"

namespace dojo::platform {
struct DrawList;
}

namespace dojo::analysis {

class BeatTracker {
 public:
  // Sizes of the estimation; lags, period and phase count quarter frames (4x upsampling).
  static constexpr int kWindowSize = 310;
  static constexpr int kUpsampledSize = 4 * kWindowSize;
  static constexpr int kLagCount = 600;
  static constexpr int kPeriodicitySize = 180;
  static constexpr int kPhaseOffsets = 100;
  static constexpr int kHop = 20;

  BeatTracker();
  BeatTracker(const BeatTracker&) = delete;  // the views point into this object
  BeatTracker& operator=(const BeatTracker&) = delete;

  // A new track: no tempo, no beats. frameLength is seconds per analysis frame.
  void Init(float frameLength);
  // Beats of a stored analysis; nothing else is restored.
  void Init(std::span<const int> beatIndices, const ReadOnlyMap<int, Beat>& beats);

  // One flux value per analysis frame, in frame order. Allocates nothing while the beats stay
  // within the reserved room.
  void FeedFlux(float sample);
  // After the whole track: back-fill from the first steady beat to the start of the track.
  void FillStart();
  // When the last frame is analysed: forward fill to the end of the fed values.
  void FillEnd();
  void AddBeat(int index, float beatLength);

  // Look-ups never fail: with no beats they give frame 0 and a default Beat.
  Beat GetBeat(int index) const;          // at NextBeatIndex
  Beat GetPreviousBeat(int index) const;  // at PrevBeatIndex
  int NextBeatIndex(int index) const;     // first beat frame >= index, else the last
  int PrevBeatIndex(int index) const;     // last beat frame < index, else the first
  // 0 just after a beat, rising towards 1 at the next.
  float BeatPhase(float index) const;
  // 1 on a beat, 2 on the half beat, 4 on the quarter positions, else 0; subdivisions shorter
  // than min frames are not reported.
  int BeatType(int index, float min = 0) const;

  ReadOnlyMap<int, Beat> beats() const { return ReadOnlyMap<int, Beat>(beatMap_); }
  ListView<int> beatIndicesView() const { return ListView<int>(beatIndices_); }

  // State of the estimation, for the analyzer's diagnostics and the tests.
  int period() const { return period_; }
  int bestLag() const { return bestLag_; }
  float phase() const { return phase_; }
  int sampleCount() const { return sampleCount_; }
  float frameLength() const { return frameLength_; }
  const std::vector<int>& peaks() const { return peaks_; }
  const TempoHistogram& tempoHistogram() const { return tempoHistogram_; }
  std::span<const float> autocorrelation() const { return autocorrelation_; }

  // Development drawing: beat marks for the 300 frames from currentFrame and the autocorrelation.
  void DrawDebugLines(int currentFrame, platform::DrawList& out) const;

 private:
  void EstimateTempo();
  void FindPeaks(int strongestComb);
  void AlignPhase();
  float MostFrequentLength(std::size_t first, std::size_t count) const;

  std::array<float, kWindowSize> ring_{};
  std::array<float, kWindowSize> window_{};
  std::array<float, kUpsampledSize> upsampled_{};
  std::array<float, kLagCount> autocorrelation_{};
  std::array<float, kPeriodicitySize> periodicity_{};
  std::array<float, kPhaseOffsets> phaseScores_{};
  std::vector<int> peaks_;
  TempoHistogram tempoHistogram_;
  int bestLag_ = 0;
  int period_ = 0;
  float phaseSnapshot_ = 0;
  float phase_ = 0;
  float frameLength_ = 0;
  int sampleCount_ = 0;
  std::vector<int> beatIndices_;
  SortedMap<int, Beat> beatMap_;
};

}  // namespace dojo::analysis
