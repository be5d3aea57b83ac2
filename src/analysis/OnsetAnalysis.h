// Follows one frequency band through a track, one analysis frame at a time: band energy, its
// smoothing, the envelope midline, spectral flux, peak-picked onsets and their ranks.
// Written by one thread at a time (the analysis worker, later the main thread); readers use
// `analysis()` only for frames already reported as analysed.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/AnalysisData.h"
#include "analysis/Onset.h"
#include "analysis/SortedMap.h"

namespace dojo::platform {
struct DrawList;
}

namespace dojo::analysis {

class OnsetAnalysis {
 public:
  // start ... end - 1: the magnitude entries summed for the band.
  OnsetAnalysis(int start, int end, std::string name);
  // The views of analysis() point into this object.
  OnsetAnalysis(const OnsetAnalysis&) = delete;
  OnsetAnalysis& operator=(const OnsetAnalysis&) = delete;

  // A fresh analysis of a track of totalFrames frames. An invalid band range is logged and kept.
  void Init(int totalFrames);
  // Takes a stored analysis instead of computing one.
  void Init(const AnalysisData& data);
  // Frame `index` (0, 1, 2, ... in order) with that frame's magnitude array. Allocates nothing
  // while the onsets stay within the reserved room.
  void Analyze(std::span<const float> spectrum, int index);
  // The two halves of Analyze: the band's sum of a frame's magnitudes (any thread, any order),
  // then the frame's analysis from that sum (in frame order).
  float BandSum(std::span<const float> spectrum) const;
  void AnalyzeSum(float bandSum, int index);

  std::optional<Onset> GetOnset(int index) const { return analysis_.GetOnset(index); }
  const AnalysisData& analysis() const { return analysis_; }
  const std::string& name() const { return name_; }
  int start() const { return start_; }
  int end() const { return end_; }
  int totalFrames() const { return totalFrames_; }
  // Onset frames in the order found.
  const std::vector<int>& onsetIndices() const { return onsetIndices_; }

  // Development drawing of the 299 frames from `index`, lifted by h x 100 pixels.
  void DrawDebugLines(int index, int h, platform::DrawList& out) const;

 private:
  void Smooth(int index, int windowSize, int iterations);
  void SmoothAt(int p, int windowSize);
  void UpdateAverage(int index);
  void PickPeak(int index, float thresholdMultiplier, int thresholdWindowSize);
  float Threshold(int p, float multiplier, int windowSize) const;
  void RankOnset(int i, int windowSize);
  void clearLists();

  std::string name_;
  int start_, end_;
  int totalFrames_ = 0;
  std::vector<float> magnitude_, magnitudeSmooth_, flux_, magnitudeAvg_;
  SortedMap<int, Onset> onsets_;
  std::vector<int> onsetIndices_;
  int prevMin_ = 0, lastMin_ = 0, prevMax_ = 0, lastMax_ = 0;
  AnalysisData analysis_;
};

}  // namespace dojo::analysis
