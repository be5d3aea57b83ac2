/*
 * Tests the quality level, from rating a machine to storing and rereading the choice, and the
 * advertising service, which only counts and logs its requests. The quality test keeps its
 * preferences in a temporary folder and changes them behind the service's back to see what the
 * next scene would get.
 */
#include <gtest/gtest.h>

#include "platform/helpers/Log.h"
#include "platform/services/Advertising.h"
#include "platform/services/QualitySettings.h"
#include "platform/storage/Preferences.h"
#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

constexpr std::uint64_t gib = 1ULL << 30;

TEST(QualitySettings, TierFollowsTheMachine) {
  struct Case {
    MachineInfo machine;
    int tier;
  };
  // The weaker of the two values decides: 16 threads with 2 GiB still give tier 0. A zero stands
  // for an unknown value and leads to the middle tier, even beside 8 threads.
  const Case cases[] = {
      {{2, 32 * gib}, 0}, {{16, 2 * gib}, 0}, {{4, 8 * gib}, 1}, {{8, 16 * gib}, 2}, {{0, 0}, 1}, {{8, 0}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QualitySettings::tierFor(c.machine), c.tier) << c.machine.cpuCount << " threads";
  }
  const MachineInfo here = QualitySettings::probeMachine();
  EXPECT_GT(here.cpuCount, 0u);
  EXPECT_GT(here.memoryBytes, 0u);
}

TEST(QualitySettings, ChosenOnceAtFirstStartThenReadAtSceneChanges) {
  test::TempFolder folder;
  Preferences prefs(folder / "preferences.db");
  QualitySettings quality(prefs);
  EXPECT_EQ(quality.levelForScene(), 1);  // nothing stored yet
  quality.chooseAtFirstStart({16, 64 * gib});
  EXPECT_EQ(prefs.getInt("QualityLevel", -1), 2);
  quality.chooseAtFirstStart({1, 1 * gib});  // a later start keeps the stored choice
  EXPECT_EQ(quality.levelForScene(), 2);
  // Written directly to the store, so the new level shows that each scene change reads it afresh.
  // A number above the range comes down to 2, and a value of the wrong type counts as nothing
  // stored, giving 1.
  ASSERT_TRUE(prefs.setInt("QualityLevel", 0));
  EXPECT_EQ(quality.levelForScene(), 0);
  ASSERT_TRUE(prefs.setInt("QualityLevel", 99));
  EXPECT_EQ(quality.levelForScene(), 2);
  ASSERT_TRUE(prefs.setString("QualityLevel", "high"));
  EXPECT_EQ(quality.levelForScene(), 1);
}

TEST(Advertising, RequestsAreLoggedAndNothingElse) {
  Advertising ads;
  log::startCapture();
  ads.showAdvertisement("pause menu");
  ads.showAdvertisement("end of level");
  log::stopCapture();
  EXPECT_EQ(ads.requestCount(), 2);
  EXPECT_TRUE(log::capturedContains("pause menu"));
  EXPECT_TRUE(log::capturedContains("end of level"));
}

}  // namespace
}  // namespace dojo::platform
