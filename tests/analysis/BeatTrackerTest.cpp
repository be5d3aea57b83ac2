/*
 * Checks tempo estimation and the beat grid with made-up input whose right answer can be worked
 * out by hand. Some tests feed one flux value per frame and let the tracker find the period
 * itself; the grid tests skip that and place beats with AddBeat, so fills and queries can be
 * compared with exact frames. Init comes first in each tracker test, and the fills run once the
 * beats are in place. The histogram that turns gaps between peaks into votes for a period is
 * tested on its own.
 */
#include "analysis/BeatTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "analysis/TempoHistogram.h"

namespace dojo::analysis {
namespace {

// At 30 frames per second the tempo is 1800 divided by the beat length in frames: 15 gives 120
// BPM, 20 gives 90 and 12 gives 150.
constexpr float kFrameLength = 1.0f / 30.0f;

std::vector<int> indicesOf(const BeatTracker& tracker) {
  return std::vector<int>(tracker.beatIndicesView().begin(), tracker.beatIndicesView().end());
}

TEST(BeatTracker, PulseEvery15FramesGivesPeriod60And120Bpm) {
  BeatTracker tracker;
  tracker.Init(kFrameLength);
  for (int k = 0; k < 1500; ++k) tracker.FeedFlux(k % 15 == 0 ? 10.0f : 0.0f);
  // The period is four pulses long, 4 * 15 = 60 frames, while the beats below are still 15 frames
  // apart.
  EXPECT_EQ(tracker.bestLag(), 60);
  EXPECT_EQ(tracker.period(), 60);
  const std::vector<int>& peaks = tracker.peaks();
  for (int lag : {60, 120, 180}) EXPECT_NE(std::find(peaks.begin(), peaks.end(), lag), peaks.end()) << lag;
  ASSERT_GT(tracker.beatIndicesView().size(), 40u);
  for (const auto& [index, beat] : tracker.beats()) {
    EXPECT_FLOAT_EQ(beat.length, 15.0f);
  }
  EXPECT_FLOAT_EQ(tracker.GetBeat(1000).bpm, 120.0f);
}

TEST(BeatTracker, NothingIsEstimatedUntil320ValuesHaveBeenFed) {
  BeatTracker tracker;
  tracker.Init(kFrameLength);
  for (int k = 0; k < 320; ++k) tracker.FeedFlux(k % 15 == 0 ? 10.0f : 0.0f);
  EXPECT_EQ(tracker.period(), 0);
  EXPECT_EQ(tracker.beatIndicesView().size(), 0u);
  // Before the first estimation the queries answer with zeros, so callers can ask at any time.
  EXPECT_EQ(tracker.GetBeat(100).bpm, 0.0f);
  EXPECT_EQ(tracker.GetBeat(100).index, 0);
  EXPECT_EQ(tracker.BeatPhase(50.5f), 0.0f);
  EXPECT_EQ(tracker.NextBeatIndex(42), 0);
  tracker.FeedFlux(0.0f);  // the 321st value: sampleCount 320 queues the first estimation
  EXPECT_GT(tracker.period(), 0);
}

TEST(BeatTracker, SilentFluxHasNoPeriodicity) {
  BeatTracker tracker;
  tracker.Init(kFrameLength);
  for (int k = 0; k < 5400; ++k) tracker.FeedFlux(0.0f);
  // The fills also run on an empty grid here and must not invent beats.
  tracker.FillStart();
  tracker.FillEnd();
  EXPECT_EQ(tracker.beatIndicesView().size(), 0u);
  EXPECT_EQ(tracker.period(), 0);
  EXPECT_EQ(tracker.GetBeat(2000).bpm, 0.0f);
}

TEST(BeatTracker, SilentBreakKeepsTheTempo) {
  BeatTracker tracker;
  tracker.Init(kFrameLength);
  // Pulses stop at frame 900 and 600 silent values follow. Frame 1100, asked for below, lies well
  // inside the break.
  for (int k = 0; k < 1500; ++k) tracker.FeedFlux(k < 900 && k % 15 == 0 ? 10.0f : 0.0f);
  EXPECT_EQ(tracker.period(), 60);
  EXPECT_FLOAT_EQ(tracker.GetBeat(1100).length, 15.0f);
}

TEST(TempoHistogram, GapsFoldIntoTheBeatRange) {
  // Gaps are doubled or halved until they lie within 45 to 90, both included: 4 becomes 8, 16, 32,
  // 64, and 200 becomes 100, then 50. 91 is halved to 45 with the fraction dropped. Gaps below 4,
  // negative ones included, give 0, which means no vote.
  const std::pair<int, int> cases[] = {{3, 0},   {-5, 0},  {4, 64},  {30, 60},
                                       {45, 45}, {90, 90}, {91, 45}, {200, 50}};
  for (const auto& [gap, period] : cases) EXPECT_EQ(TempoHistogram::FoldGap(gap), period) << gap;

  TempoHistogram histogram;
  const std::vector<int> peaks = {0, 60, 120, 122, 322};  // gaps 60, 60, 2 (no vote), 200
  histogram.Vote(peaks);
  EXPECT_EQ(histogram[60], 2.0f);
  EXPECT_EQ(histogram[50], 1.0f);
  EXPECT_EQ(histogram.Best(), 60);
  float total = 0;
  for (float v : histogram.votes()) total += v;
  EXPECT_EQ(total, 3.0f);
}

TEST(TempoHistogram, MoreThan15VotesCompressTheHistogram) {
  TempoHistogram histogram;
  std::vector<int> peaks = {0};
  // 16 peaks make 15 gaps of 60, which is exactly the number of votes that does not yet trigger
  // compression.
  for (int i = 1; i <= 15; ++i) peaks.push_back(60 * i);
  histogram.Vote(peaks);
  histogram.Vote(std::vector<int>{0, 50, 100, 150, 200, 250, 300, 350, 400, 450});  // 9 votes for 50
  histogram.Compress(60);
  EXPECT_EQ(histogram[60], 15.0f);  // not above 15: unchanged
  histogram.Vote(std::vector<int>{0, 60});
  histogram.Compress(60);
  EXPECT_EQ(histogram[60], 7.0f);  // 16 - 7 = 9, at most 7
  EXPECT_EQ(histogram[50], 2.0f);  // 9 - 7
  EXPECT_EQ(histogram[70], 0.0f);  // 0 - 7, at least 0
}

class GridFixture : public ::testing::Test {
 protected:
  BeatTracker tracker;
  void SetUp() override { tracker.Init(kFrameLength); }
  // The step is the length cut to whole frames, so positions stay exact integers.
  void Add(int from, int count, float length) {
    for (int i = 0; i < count; ++i) tracker.AddBeat(from + static_cast<int>(length) * i, length);
  }
};

TEST_F(GridFixture, FillStartExtendsTheSteadyBeatBackToTheStart) {
  Add(50, 3, 14.0f);  // 50, 64, 78: an unsteady start
  Add(93, 20, 15.0f);
  tracker.FillStart();
  const std::vector<int> beats = indicesOf(tracker);
  const std::vector<int> start(beats.begin(), beats.begin() + 8);
  // The steady spacing of 15 runs back from 93 to 3; the next step would be -12, before the start.
  // The unsteady 50 and 64 are replaced, and 78 remains only because 93 - 15 falls on it.
  EXPECT_EQ(start, (std::vector<int>{3, 18, 33, 48, 63, 78, 93, 108}));
  EXPECT_FLOAT_EQ(tracker.GetBeat(60).length, 15.0f);
  EXPECT_FLOAT_EQ(tracker.GetBeat(3).bpm, tracker.GetBeat(1000).bpm);
}

TEST_F(GridFixture, FillStartWithAllLengthsDistinctUsesTheFirst) {
  for (int i = 0; i < 20; ++i) tracker.AddBeat(40 + 16 * i, 16.0f + 0.25f * i);
  tracker.FillStart();
  EXPECT_EQ(indicesOf(tracker).front(), 8);  // 40 - 16 - 16
}

TEST_F(GridFixture, FillsNeedEnoughBeats) {
  // Nine beats are too few for either fill, so the grid must stay as it is.
  Add(100, 9, 15.0f);
  tracker.FillStart();
  EXPECT_EQ(indicesOf(tracker).front(), 100);
  tracker.FillEnd();
  EXPECT_EQ(tracker.beatIndicesView().size(), 9u);
}

TEST_F(GridFixture, FillEndExtendsTheGridToTheLastFedValue) {
  for (int k = 0; k < 700; ++k) tracker.FeedFlux(0.0f);
  Add(0, 40, 15.0f);  // 0 ... 585
  tracker.FillEnd();
  // (700 - 585) / 15 = 7.67: six more beats, up to 675.
  const std::vector<int> beats = indicesOf(tracker);
  // The beat at 690 would still lie before 700 but is not added.
  EXPECT_EQ(beats.size(), 46u);
  EXPECT_EQ(beats.back(), 675);
  EXPECT_FLOAT_EQ(tracker.GetBeat(660).length, 15.0f);
}

TEST_F(GridFixture, BeatTypeMarksBeatsHalvesAndQuarters) {
  Add(100, 3, 16.0f);  // 100, 116, 132
  struct Case {
    int index;
    float min;
    int type;
  };
  // Between 100 and 116 the half is 108 and the quarters are 104 and 112. The second value is the
  // least spacing that still counts: a half is 8 frames, so 9 rules it out and 5 does not, while a
  // quarter of 4 frames already fails at 5.
  const Case cases[] = {{116, 0, 1}, {108, 0, 2}, {112, 0, 4}, {104, 0, 4}, {110, 0, 0},
                        {116, 9, 1}, {108, 9, 0}, {112, 5, 0}, {108, 5, 2}};
  for (const Case& c : cases)
    EXPECT_EQ(tracker.BeatType(c.index, c.min), c.type) << c.index << " min " << c.min;
}

TEST_F(GridFixture, PhaseAndNeighbourQueries) {
  Add(100, 3, 16.0f);
  EXPECT_EQ(tracker.NextBeatIndex(116), 116);
  EXPECT_EQ(tracker.PrevBeatIndex(116), 100);
  EXPECT_EQ(tracker.PrevBeatIndex(50), 100);   // none before: the first
  EXPECT_EQ(tracker.NextBeatIndex(500), 132);  // none after: the last
  EXPECT_EQ(tracker.GetBeat(101).index, 116);
  EXPECT_EQ(tracker.GetPreviousBeat(101).index, 100);
  EXPECT_FLOAT_EQ(tracker.BeatPhase(108.0f), 0.5f);
  // The phase is measured from the distance to the next beat: 116 - 107.5 = 8.5 frames of 16
  // remain.
  EXPECT_FLOAT_EQ(tracker.BeatPhase(107.5f), 1.0f - 8.5f / 16.0f);
  EXPECT_FLOAT_EQ(tracker.BeatPhase(100.0f), 0.0f);
}

TEST_F(GridFixture, BpmFollowsTheAverageSpacingOfTheLast20Beats) {
  Add(0, 10, 20.0f);
  EXPECT_FLOAT_EQ(tracker.GetBeat(180).bpm, 90.0f);
  Add(200, 30, 12.0f);  // the last 20 spacings are all 12 frames
  EXPECT_FLOAT_EQ(tracker.GetBeat(200 + 12 * 29).bpm, 150.0f);
  tracker.AddBeat(2000, 1.0f);
  tracker.AddBeat(2001, 1.0f);
  EXPECT_LE(tracker.GetBeat(2001).bpm, 199.0f);
}

TEST(BeatTracker, StoredBeatsLoadThroughTheViews) {
  BeatTracker original;
  original.Init(kFrameLength);
  for (int i = 0; i < 5; ++i) original.AddBeat(10 + 15 * i, 15.0f);
  BeatTracker loaded;
  // Loads the stored indices and beats without feeding any flux. Frame 30 lies between the beats
  // at 25 and 40, so the query below needs the loaded index list too.
  loaded.Init(original.beatIndicesView().span(), original.beats());
  EXPECT_EQ(indicesOf(loaded), indicesOf(original));
  EXPECT_FLOAT_EQ(loaded.GetBeat(30).bpm, original.GetBeat(30).bpm);
}

}  // namespace
}  // namespace dojo::analysis
