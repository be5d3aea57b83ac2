/*
 * Drives a Segmenter over synthetic level curves, or hands it ready-made changes, and checks what
 * it records and how it answers neighbour queries. The fixture owns two vectors that the segmenter
 * reads through views in a shared AnalysisData; Build refills them, calls Init and steps frame by
 * frame, after which the queries are made. One segmenter serves several curves in turn, so Init
 * has to come before each pass.
 */
#include "analysis/Segmenter.h"

#include <gtest/gtest.h>

#include <vector>

namespace dojo::analysis {
namespace {

// Curves built from a list of slopes, seen through the views the segmenter reads.
class SegmenterFixture : public ::testing::Test {
 protected:
  std::vector<float> avg, smooth;
  AnalysisData data;
  Segmenter segmenter{data};

  void SetUp() override {
    // The views are taken once, while both vectors are empty, so the tests rely on them following
    // the vectors as Build refills them.
    data.magnitudeAvg = ListView<float>(avg);
    data.magnitudeSmooth = ListView<float>(smooth);
  }
  // A flat start, `frames` frames at `slope`, then `endSlope` for the rest.
  void Build(float slope, int frames, float endSlope) {
    // Frames 0 to 20 sit at 50, so the slope's last frame is 20 + frames.
    avg.assign(1, 50.0f);
    for (int i = 0; i < 20; ++i) avg.push_back(avg.back());
    for (int i = 0; i < frames; ++i) avg.push_back(avg.back() + slope);
    for (int i = 0; i < 20; ++i) avg.push_back(avg.back() + endSlope);
    smooth = avg;
    segmenter.Init();
    // Stops one short of the end, so every frame stepped has a successor.
    for (int i = 0; i + 1 < static_cast<int>(avg.size()); ++i) segmenter.Step(i);
  }
};

TEST_F(SegmenterFixture, ChangesAreRecordedAboveTheirThresholds) {
  struct Case {
    const char* what;
    float slope;
    int frames;
    float endSlope;
    bool recorded;
  };
  // A rise's size is frames x sqrt(slope^2 + 0.01): 0.06 over 100 frames is 11.7, over 110
  // frames 12.8. A fall at -0.1 over 130 frames is 18.4: above 15, below 22.
  const Case cases[] = {
      {"rise of 11.7 ending flat (threshold 12)", 0.06f, 100, 0.0f, false},
      {"rise of 12.8 ending flat (threshold 12)", 0.06f, 110, 0.0f, true},
      {"rise of 17.5 ending in a fall (threshold 22)", 0.06f, 150, -0.05f, false},
      {"fall of 18.4 ending flat (threshold 15)", -0.1f, 130, 0.0f, true},
      {"fall of 18.4 ending in a rise (threshold 22)", -0.1f, 130, 0.05f, false},
  };
  for (const Case& c : cases) {
    Build(c.slope, c.frames, c.endSlope);
    ASSERT_EQ(segmenter.changes().count(), c.recorded ? 1u : 0u) << c.what;
    if (!c.recorded) continue;
    const int change = segmenter.NextChangeIndex(0);
    const float end = avg[20 + c.frames];
    // The value is the level at the change's end, negated for a fall: 130 frames at -0.1 take 50
    // down to 37, giving -37.
    EXPECT_FLOAT_EQ(segmenter.NextChangeValue(0), c.slope > 0 ? end : -end) << c.what;
    EXPECT_TRUE(segmenter.IsChange(change));
  }
}

TEST_F(SegmenterFixture, ChangeFrameIsWhereTheSmoothedLevelMovesFastest) {
  avg.clear();
  Build(0.06f, 120, 0.0f);
  smooth[70] += 3.0f;  // the steepest step is 69 -> 70
  for (int i = 71; i < static_cast<int>(smooth.size()); ++i) smooth[i] += 3.0f;
  // Build already stepped through the unedited curve, so the pass is repeated from a fresh Init.
  segmenter.Init();
  for (int i = 0; i + 1 < static_cast<int>(avg.size()); ++i) segmenter.Step(i);
  EXPECT_EQ(segmenter.NextChangeIndex(0), 69);
}

TEST_F(SegmenterFixture, QueriesWithoutChangesGiveZero) {
  Build(0.0f, 100, 0.0f);
  for (int i = 0; i < 140; i += 7) EXPECT_FALSE(segmenter.IsChange(i));
  EXPECT_EQ(segmenter.NextChangeValue(10), 0.0f);
  EXPECT_EQ(segmenter.PrevChangeIndex(10), 0);
}

TEST_F(SegmenterFixture, NeighbourQueriesAroundStoredChanges) {
  SortedMap<int, float> stored;
  stored.insertOrAssign(100, 20.0f);
  stored.insertOrAssign(300, -12.0f);
  const std::vector<int> indices = {100, 300};
  segmenter.Init(indices, ReadOnlyMap<int, float>(stored));
  // Prev looks strictly before the given frame and Next includes it; with nothing on that side
  // they give the first or last change.
  EXPECT_EQ(segmenter.PrevChangeIndex(300), 100);
  EXPECT_EQ(segmenter.NextChangeIndex(300), 300);
  EXPECT_EQ(segmenter.PrevChangeIndex(50), 100);
  EXPECT_EQ(segmenter.NextChangeIndex(400), 300);
  EXPECT_FLOAT_EQ(segmenter.NextChangeValue(150), -12.0f);
  EXPECT_FLOAT_EQ(segmenter.PrevChangeValue(150), 20.0f);
  EXPECT_FALSE(segmenter.IsChange(150));
  segmenter.Step(-5);  // before the settled part of the track: nothing happens
  EXPECT_EQ(segmenter.changes().count(), 2u);
}

}  // namespace
}  // namespace dojo::analysis
