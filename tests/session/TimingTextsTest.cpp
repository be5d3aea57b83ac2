/*
 * Covers the timing line of the results from both ends: how a mean and spread become words, and
 * how the two figures are computed from judged actions. OffsetStats takes offsets in seconds and
 * gives milliseconds, the unit in which RunSummary carries them to timingSummaryText.
 */
#include "session/TimingTexts.h"

#include <gtest/gtest.h>

#include <vector>

#include "session/OffsetStats.h"

namespace dojo::session {
namespace {

TEST(TimingTexts, TheResultsLineReadsTheMeanAsEarlyOrLateWithTheSpread) {
  struct Case {
    const char* what;
    int actions;
    float meanMs, spreadMs;
    const char* line;
  };
  // The sign picks the word and the rounded size is shown: -37.6 reads as early by 38. A spread of
  // 4.5 rounds up to 5, and a mean of -0.4 rounds to 0, hence on beat.
  const Case cases[] = {
      {"early on the whole", 12, -37.6f, 20.2f, "Early 38 ms, spread 20 ms"},
      {"late on the whole", 3, 12.4f, 4.5f, "Late 12 ms, spread 5 ms"},
      {"a mean under half a millisecond", 8, -0.4f, 9, "On beat, spread 9 ms"},
      {"no action at all", 0, 0, 0, "no actions"},
  };
  const TimingTexts texts;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunSummary run;
    run.timedActions = c.actions;
    run.offsetMeanMs = c.meanMs;
    run.offsetSpreadMs = c.spreadMs;
    EXPECT_EQ(timingSummaryText(run, texts), c.line);
  }
  // The designer's words, each number in its place.
  TimingTexts german;
  german.early = "{ms} ms zu fr\u00fch";
  // The finished early text replaces {offset}, so the templates nest.
  german.results = "{offset} (Streuung {spread})";
  RunSummary run;
  run.timedActions = 1;
  run.offsetMeanMs = -5;
  run.offsetSpreadMs = 2;
  EXPECT_EQ(timingSummaryText(run, german), "5 ms zu fr\u00fch (Streuung 2)");
}

TEST(OffsetStats, MeanAndSpreadOfEveryJudgedAction) {
  auto at = [](float offsetSeconds, bool accepted) {
    return ActionTiming{
        .songTime = 0, .kind = ActionKind::Left, .accepted = accepted, .offsetSeconds = offsetSeconds};
  };
  const std::vector<ActionTiming> none;
  // An empty list must give zeros, not a division by its count.
  EXPECT_EQ(offsetStatsOf(none).count, 0);
  EXPECT_EQ(offsetStatsOf(none).meanMs, 0);

  const std::vector<ActionTiming> one{at(-0.02f, true)};
  EXPECT_NEAR(offsetStatsOf(one).meanMs, -20, 1e-3);
  EXPECT_NEAR(offsetStatsOf(one).spreadMs, 0, 1e-3);

  // A refused press counts too: 10, 20, 30, 40 ms give 25 ± √125.
  const std::vector<ActionTiming> four{at(0.01f, true), at(0.02f, false), at(0.03f, true), at(0.04f, true)};
  const OffsetStats stats = offsetStatsOf(four);
  EXPECT_EQ(stats.count, 4);
  EXPECT_NEAR(stats.meanMs, 25, 1e-3);
  // The squared deviations 225, 25, 25 and 225 are averaged over all four actions: 500 / 4 = 125.
  // Dividing by three would give about 12.91.
  EXPECT_NEAR(stats.spreadMs, 11.1803f, 1e-3);
}

}  // namespace
}  // namespace dojo::session
