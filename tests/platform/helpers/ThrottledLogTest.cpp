/*
 * Drives a log channel with made-up frame times and checks which lines get through. The gate is
 * set once per frame by beginFrame, so all lines of an open frame pass together, whatever their
 * level.
 */
#include "platform/helpers/ThrottledLog.h"

#include <gtest/gtest.h>

#include "platform/helpers/Log.h"

namespace dojo::platform {
namespace {

TEST(ThrottledLog, OneFrameInEveryThreeSecondsLetsLinesThrough) {
  ThrottledLog channel;
  log::startCapture();
  channel.info("before any frame");
  // Frames at 60 Hz for 7 s: the frames at 0, 3 and 6 s let lines through.
  int frame = 0;
  for (; frame < 420; ++frame) {
    // Frame 180 is at exactly 3.0 s and has to be open, so the interval includes its end.
    channel.beginFrame(frame / 60.0);
    channel.info("frame " + std::to_string(frame));
    channel.error("error " + std::to_string(frame));
  }
  log::stopCapture();
  const auto lines = log::captured();
  std::vector<std::string> texts;
  for (const auto& line : lines) texts.push_back(line.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"before any frame", "frame 0", "error 0", "frame 180",
                                             "error 180", "frame 360", "error 360"}));
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_EQ(lines[1].level, LogLevel::Info);
}

TEST(ThrottledLog, IrregularFramesCountFromTheLastOpenFrame) {
  ThrottledLog channel;
  // 16.1 is only 2.9 after the open frame at 13.2, so it stays closed; counting in fixed steps
  // from 10.0 would have opened it. A time that jumps back, as to 2.0, opens at once and starts a
  // new count.
  const std::pair<double, bool> frames[] = {{10.0, true}, {12.9, false}, {13.2, true}, {16.1, false},
                                            {16.2, true}, {2.0, true},   {4.0, false}};
  for (const auto& [time, open] : frames) {
    channel.beginFrame(time);
    EXPECT_EQ(channel.open(), open) << "frame at " << time;
  }
}

}  // namespace
}  // namespace dojo::platform
