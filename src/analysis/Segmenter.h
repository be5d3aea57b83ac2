// Finds where the loudness of a track changes level: rises and falls of the All band's envelope
// midline, followed 350 frames behind the analysis so the curves are settled. A change is a
// frame (where the level moved fastest) and the level reached, negative for a fall.
// Stepped by the thread that analyses the frames; queried by the main thread once ready.
#pragma once

#include <span>
#include <vector>

#include "analysis/AnalysisData.h"
#include "analysis/ListView.h"
#include "analysis/ReadOnlyMap.h"
#include "analysis/SortedMap.h"

namespace dojo::analysis {

class Segmenter {
 public:
  // Reads the band's magnitudeAvg and magnitudeSmooth through these live views.
  explicit Segmenter(const AnalysisData& analysis);
  Segmenter(const Segmenter&) = delete;  // the views point into this object
  Segmenter& operator=(const Segmenter&) = delete;

  void Init();
  // Changes of a stored analysis.
  void Init(std::span<const int> changeIndices, const ReadOnlyMap<int, float>& changes);

  // Examines frame `index` (the analysed frame - 350); negative frames are ignored.
  void Step(int index);

  // Look-ups never fail: with no changes the index queries give 0 and the value queries 0.
  bool IsChange(int index) const;
  int NextChangeIndex(int index) const;  // first change frame >= index, else the last
  int PrevChangeIndex(int index) const;  // last change frame < index, else the first
  float NextChangeValue(int index) const;
  float PrevChangeValue(int index) const;

  ReadOnlyMap<int, float> changes() const { return ReadOnlyMap<int, float>(changeMap_); }
  ListView<int> changeIndicesView() const { return ListView<int>(changeIndices_); }

 private:
  void Record(int index, float value);
  float valueAt(int index) const;

  const AnalysisData& analysis_;
  float prevDelta_ = 0;
  int riseStart_ = 0, riseEnd_ = 0;
  bool rising_ = false;
  int fallStart_ = 0, fallEnd_ = 0;
  bool falling_ = false;
  SortedMap<int, float> changeMap_;
  std::vector<int> changeIndices_;
};

}  // namespace dojo::analysis
