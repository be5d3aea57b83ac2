/*
 * Checks that a device without sound hardware turns frame times into whole sample frames without
 * drift, and that unusable durations add nothing.
 */
#include "platform/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace dojo::platform {
namespace {

TEST(HeadlessAudioDevice, AdvanceMixesTheFrameTimeExactlyOverManyFrames) {
  struct Case {
    int rate;
    double frameSeconds;
    int frameCount;
    std::int64_t frames;
  };
  // 0.0123 s is 542.43 frames, so the fraction has to carry over: dropping it each time would end
  // at 542,000.
  const Case cases[] = {
      {44100, 1.0 / 60.0, 60, 44100},    // 735 a frame
      {48000, 1.0 / 144.0, 144, 48000},  // 333.33… a frame
      {44100, 0.0123, 1000, 542430},
  };
  for (const Case& c : cases) {
    HeadlessAudioDevice device(c.rate);
    std::size_t mixed = 0;
    for (int i = 0; i < c.frameCount; ++i) {
      device.advance(c.frameSeconds);
      // The output interleaves two channels, hence half its size in frames.
      mixed += device.lastOutput().size() / 2;
    }
    EXPECT_EQ(device.mixer().framesRendered(), c.frames) << c.rate << " " << c.frameSeconds;
    EXPECT_EQ(std::int64_t(mixed), c.frames);
  }
}

TEST(HeadlessAudioDevice, NegativeOrBrokenDurationsMixNothing) {
  HeadlessAudioDevice device(48000);
  device.advance(-1.0);
  device.advance(std::nan(""));
  EXPECT_EQ(device.mixer().framesRendered(), 0);
  EXPECT_TRUE(device.lastOutput().empty());
}

}  // namespace
}  // namespace dojo::platform
