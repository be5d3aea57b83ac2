/*
 * Checks how a calibration turns tap times into a stored input delay, first through the plain
 * functions for beat offset, mean, spread and delay, then through a live component. The rig steps
 * an engine at a fixed frame time and feeds key events through the touch controls, so a tap
 * travels from input to controls to calibration to preferences. Each frame must follow that order,
 * or the calibration would see the key a frame late. In the live tests the samples begin with a
 * fixed 120, which pulls on the mean but not on the spread.
 */
#include "combat/Calibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "combat/CalibrationTaps.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "support/TempFolder.h"

namespace dojo::combat {
namespace {

using platform::KeyCode;

// A tap inside the first period, or exactly at its end, has no offset. From then on the nearest
// beat counts: 790 ms at a period of 500 lies 210 before 1000, giving -210. A tap exactly halfway
// goes to the earlier beat, so 1250 gives 250 while 1251 gives -249.
TEST(CalibrationTaps, OffsetsCountToTheNearestBeat) {
  struct Case {
    double ms;
    int periodMs;
    std::optional<double> offset;
  };
  const Case cases[] = {
      {530, 500, 30}, {790, 500, -210}, {1250, 500, 250}, {1251, 500, -249},
      {500, 500, {}}, {120, 500, {}},   {1000, 500, 0},   {1499.5, 500, -0.5},
      {667, 667, {}}, {700, 667, 33},   {1400, 667, 66},
  };
  for (const Case& c : cases) {
    const std::optional<double> offset = tapOffsetMs(c.ms, c.periodMs);
    ASSERT_EQ(offset.has_value(), c.offset.has_value()) << c.ms << " ms";
    if (offset) {
      EXPECT_DOUBLE_EQ(*offset, *c.offset) << c.ms << " ms";
    }
  }
  // The period is 60000 / bpm rounded to whole milliseconds, so 90 gives 667. A tempo of 0 yields
  // 1 instead of dividing by zero.
  EXPECT_EQ(beatPeriodMs(120), 500);
  EXPECT_EQ(beatPeriodMs(90), 667);
  EXPECT_EQ(beatPeriodMs(0), 1);
}

TEST(CalibrationTaps, MeanSpreadAndStoredDelay) {
  struct Case {
    std::vector<double> samples;
    double mean, spread, stored;
  };
  // The spread skips the first sample and is the root of the summed squares, not divided by the
  // count: for {120, 10, 30} the rest averages 20, so it is sqrt(100 + 100).
  const Case cases[] = {
      {{120}, 120, 0, 120},
      {{120, 30}, 75, 0, 75},
      {{120, 10, 30}, 160.0 / 3, std::sqrt(200.0), 160.0 / 3},
      {{120, -300, -300}, -160, 0, 0},  // early tappers are clamped at no delay
      {{}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(meanOf(c.samples), c.mean);
    EXPECT_NEAR(tapSpreadOf(c.samples), c.spread, 1e-9);
    EXPECT_DOUBLE_EQ(storedDelayOf(c.samples), c.stored);
  }
}

// A calibration on a scene of its own, fed keys through the touch controls at 1/100 s frames.
struct CalibrationRig {
  static constexpr double frame = 0.01;

  CalibrationRig() : preferences(folder / "prefs.db") {
    calibration.preferences = &preferences;
    calibration.touchControls = &controls;
    calibration.amplitudeA = 100;
  }
  // Runs frames until `seconds` after the start, pressing Right on the frames that reach each
  // of the tap times.
  void runUntil(double seconds, std::vector<double> taps = {}) {
    // Tap times are matched afresh in each call, but the frame count carries on, so a later call
    // continues the same run.
    std::size_t next = 0;
    while (frames * frame < seconds - 1e-9) {
      input.beginFrame();
      const double now = frames * frame;  // elapsed in the coming frame's update
      // The small tolerance keeps rounding in the frame product from delaying a tap by a frame.
      // The next frame sends a release, so each listed time is one press.
      const bool tap = next < taps.size() && now >= taps[next] - 1e-9;
      if (tap) ++next;
      input.apply(platform::KeyEvent{KeyCode::RightArrow, tap});
      controls.update(input);
      engine.runFrame(frame);
      ++frames;
    }
  }

  // Members are built in this order and destroyed in reverse: the folder must exist before the
  // preferences, and the engine goes before the controls and preferences its calibration points
  // to.
  platform::test::TempFolder folder;
  platform::Preferences preferences;
  platform::Input input;
  platform::TouchControls controls;
  platform::Engine engine;
  Calibration& calibration =
      engine.scenes().activeScene().createObject("Calibration").addComponent<Calibration>();
  int frames = 0;
};

TEST(Calibration, StoresNothingBeforeFiveSecondsThenTheClampedMeanAndSpread) {
  CalibrationRig rig;
  rig.runUntil(4.9, {0.3, 1.53, 2.79});  // the first beat's tap is not counted
  EXPECT_TRUE(rig.controls.visible);
  EXPECT_FALSE(rig.calibration.measuring);
  EXPECT_FALSE(rig.preferences.hasKey("InputDelay"));
  EXPECT_EQ(rig.calibration.tapCount(), 2);

  rig.runUntil(5.1);
  ASSERT_TRUE(rig.calibration.measuring);
  ASSERT_EQ(rig.calibration.samples.size(), 3u);
  EXPECT_NEAR(rig.calibration.samples[1], 30, 0.5);
  EXPECT_NEAR(rig.calibration.samples[2], -210, 0.5);
  EXPECT_NEAR(rig.preferences.getFloat("InputDelay", -1), 0, 1e-6) << "(120 + 30 - 210) / 3 clamps at 0";
  // The taps 30 and -210 average -90, each 120 away, which gives about 170.
  EXPECT_NEAR(rig.preferences.getFloat("InputDelaySpread", -1), std::sqrt(2 * 120.0 * 120.0), 1);
}

TEST(Calibration, OneTapOfThirtyGivesSeventyFiveAndIsStoredOnlyWhenTheMeanMoves) {
  CalibrationRig rig;
  // The tap is 30 ms after the beat at 1 s, so the mean is (120 + 30) / 2.
  rig.runUntil(5.5, {1.03});
  EXPECT_NEAR(rig.preferences.getFloat("InputDelay"), 75, 0.5);
  // A mean that does not move is not written again each frame...
  ASSERT_TRUE(rig.preferences.setFloat("InputDelay", 999));
  rig.runUntil(6.0);
  EXPECT_FLOAT_EQ(rig.preferences.getFloat("InputDelay"), 999);
  // ...a new tap moves it and it is.
  rig.runUntil(6.5, {6.04});
  EXPECT_NEAR(rig.preferences.getFloat("InputDelay"), (120 + 30 + 40) / 3.0, 0.5);
}

TEST(Calibration, ButtonsLightWhileHeldAndMarkersSwingOnTheBeat) {
  CalibrationRig rig;
  // After 25 frames the next one updates at 0.25 s, half of a 500 ms beat.
  rig.runUntil(0.25);
  EXPECT_FALSE(rig.calibration.lit[static_cast<std::size_t>(CalibrationButton::Right)]);
  rig.input.beginFrame();
  rig.input.apply(platform::KeyEvent{KeyCode::RightArrow, true});
  rig.controls.update(rig.input);
  rig.engine.runFrame(CalibrationRig::frame);
  EXPECT_TRUE(rig.calibration.lit[static_cast<std::size_t>(CalibrationButton::Right)]);
  EXPECT_FALSE(rig.calibration.lit[static_cast<std::size_t>(CalibrationButton::Left)]);
  // Half a beat in: the pulse is 1 - 0.5 / 0.8 = 0.375.
  EXPECT_NEAR(rig.calibration.beatPhase, 0.5, 1e-3);
  EXPECT_NEAR(rig.calibration.markerA, std::sin(0.375) * 100, 0.1);
  EXPECT_FLOAT_EQ(rig.calibration.markerB, 0);
}

TEST(Calibration, EndsWithItsScene) {
  CalibrationRig rig;
  rig.runUntil(0.1);
  EXPECT_EQ(Calibration::instance(), &rig.calibration);
  rig.engine.scenes().registerScene("Other", {[](platform::Scene&) {}});
  ASSERT_TRUE(rig.engine.scenes().loadScene("Other"));
  rig.engine.runFrame(CalibrationRig::frame);
  EXPECT_EQ(Calibration::instance(), nullptr);
}

}  // namespace
}  // namespace dojo::combat
