#include "analysis/OnsetAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/helpers/Log.h"

namespace dojo::analysis {
namespace {

// A one-entry band: the frame's magnitude is exactly the value placed in spectrum entry 0.
class BandFixture : public ::testing::Test {
 protected:
  OnsetAnalysis band{0, 1, "test"};
  std::vector<float> spectrum = std::vector<float>(1024, 0.0f);

  void Run(const std::vector<float>& magnitudes, int frames = -1) {
    band.Init(static_cast<int>(magnitudes.size()));
    const int last = frames < 0 ? static_cast<int>(magnitudes.size()) : frames;
    for (int f = 0; f < last; ++f) {
      spectrum[0] = magnitudes[f];
      band.Analyze(spectrum, f);
    }
  }
};

TEST_F(BandFixture, ThresholdIsClampedTo3And70) {
  struct Case {
    const char* what;
    float amplitude;
    bool alternating;  // every frame up and down, so the local mean of |flux| is large
    bool expectOnsets;
  };
  const Case cases[] = {
      {"lone pulse below the floor of 3", 2.9f, false, false},
      {"lone pulse above the floor of 3", 3.5f, false, true},
      {"dense pulses under the ceiling of 70", 60.0f, true, false},
      {"dense pulses over the ceiling of 70", 100.0f, true, true},
  };
  for (const Case& c : cases) {
    std::vector<float> magnitudes(200, 0.0f);
    for (int f = 40; f < 160; ++f) {
      if (c.alternating ? f % 2 == 0 : f % 40 == 0) magnitudes[f] = c.amplitude;
    }
    Run(magnitudes);
    EXPECT_EQ(band.analysis().onsets.count() > 0, c.expectOnsets) << c.what;
  }
}

TEST_F(BandFixture, PlateauOfFluxGivesNoOnset) {
  std::vector<float> magnitudes(100, 0.0f);
  for (int f = 50; f < 100; ++f) magnitudes[f] = f == 50 ? 10.0f : 20.0f;  // flux 10 at 50 and 51
  Run(magnitudes);
  EXPECT_EQ(band.analysis().onsets.count(), 0u);
}

TEST_F(BandFixture, OnsetAppearsSevenFramesLater) {
  std::vector<float> magnitudes(100, 0.0f);
  magnitudes[50] = 10.0f;
  Run(magnitudes, 57);
  EXPECT_FALSE(band.GetOnset(50).has_value());
  spectrum[0] = magnitudes[57];
  band.Analyze(spectrum, 57);
  ASSERT_TRUE(band.GetOnset(50).has_value());
  EXPECT_FLOAT_EQ(band.GetOnset(50)->strength, 10.0f);
  EXPECT_EQ(band.GetOnset(50)->rank, 0);  // ranked 62 frames after the onset
}

TEST_F(BandFixture, RankMarksIsolatedAndDominantOnsets) {
  // Isolated: pulses 30 frames apart. The first two lack an earlier neighbour at a usable list
  // position and get the count of onsets up to the newest; from the third on, neighbours at
  // distance 1 lie more than 25 frames away.
  std::vector<float> isolated(400, 0.0f);
  for (int f = 30; f < 400; f += 30) isolated[f] = 10.0f;
  Run(isolated);
  EXPECT_EQ(band.GetOnset(30)->rank, 2);
  EXPECT_EQ(band.GetOnset(60)->rank, 2);
  EXPECT_EQ(band.GetOnset(90)->rank, 5);
  EXPECT_EQ(band.GetOnset(300)->rank, 5);

  // Dense: pulses 10 frames apart, one twice as strong. It dominates its neighbours at distance
  // 1; the others are beaten by none of their neighbours, and the ones three places away lie
  // 30 frames off, so they count as isolated at distance 3.
  std::vector<float> dense(400, 0.0f);
  for (int f = 20; f < 400; f += 10) dense[f] = f == 200 ? 20.0f : 10.0f;
  Run(dense);
  EXPECT_EQ(band.GetOnset(200)->rank, 5);
  EXPECT_EQ(band.GetOnset(150)->rank, 3);
  EXPECT_EQ(band.GetOnset(250)->rank, 3);
}

TEST_F(BandFixture, EnvelopeMidlineRunsBetweenTheEnvelopesAndStopsAtTheLastSpan) {
  std::vector<float> magnitudes(2000);
  for (int f = 0; f < 2000; ++f) magnitudes[f] = 10.0f + 5.0f * std::sin(2.0f * 3.1415927f * f / 100.0f);
  Run(magnitudes);
  const ListView<float>& avg = band.analysis().magnitudeAvg;
  // The last span ends about 100 frames before the end, at the last extreme examined.
  EXPECT_EQ(avg[1999], 0.0f);
  EXPECT_EQ(avg[1950], 0.0f);
  for (int f = 500; f < 1500; f += 37) EXPECT_NEAR(avg[f], 10.0f, 1.0f) << f;
}

TEST(OnsetAnalysis, InvalidRangeIsLoggedAndStaysInsideTheSpectrum) {
  platform::log::startCapture();
  OnsetAnalysis wide(0, 1100, "wide");
  wide.Init(20);
  EXPECT_TRUE(
      platform::log::capturedContains("Invalid range for analysis wide. Range must be within fftWindowSize "
                                      "and start cannot come after end."));
  platform::log::stopCapture();
  std::vector<float> spectrum(1024, 1.0f);
  for (int f = 0; f < 20; ++f) wide.Analyze(spectrum, f);
  EXPECT_FLOAT_EQ(wide.analysis().magnitude[5], 1024.0f);
}

TEST(OnsetAnalysis, OnsetsCompareByStrengthWithNoneBelowEverything) {
  const std::optional<Onset> none;
  const std::optional<Onset> weak = Onset{1, 2.0f, 0}, strong = Onset{2, 5.0f, 0};
  EXPECT_TRUE(none < weak);
  EXPECT_FALSE(weak < none);
  EXPECT_FALSE(none < none);
  EXPECT_TRUE(weak < strong);
  EXPECT_TRUE(strong > weak);
  EXPECT_TRUE(weak > none);
  EXPECT_FALSE(none > weak);
  EXPECT_TRUE(none < 0.0f);
  EXPECT_FALSE(none > -1.0f);
  EXPECT_TRUE(strong > 4.0f);
  EXPECT_EQ(strengthOf(none), 0.0f);
  EXPECT_EQ(strengthOf(strong), 5.0f);
}

}  // namespace
}  // namespace dojo::analysis
