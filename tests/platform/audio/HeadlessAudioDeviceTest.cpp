/*
 * Checks that the headless device keeps exact time and that leaving out the mixing changes nothing
 * the game can observe. The central test runs one scripted session twice, once mixed and once
 * skipped, and compares every recorded position, playing state and one-shot result. The others
 * cover frame counts, unusable durations, and the point at which a skipping device starts to mix
 * because someone listens to the master.
 */
#include "platform/audio/HeadlessAudioDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "support/AudioTestClips.h"

namespace dojo::platform {
namespace {

TEST(HeadlessAudioDevice, AdvanceMixesTheFrameTimeExactlyOverManyFrames) {
  struct Case {
    int rate;
    double frameSeconds;
    int frameCount;
    std::int64_t frames;
  };
  // Rounding must not add up: 0.0123 s at 44,100 Hz is 542.43 frames, and only a carried remainder
  // reaches 542,430 after 1,000 steps.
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
  // A NaN that got into the carried time would also spoil every later advance.
  EXPECT_EQ(device.mixer().framesRendered(), 0);
  EXPECT_TRUE(device.lastOutput().empty());
}

// One scripted session: a looping song whose pitch wanders, a short clip that runs off its end
// and is started again, a paused and seeked source, and bursts of one-shots that fill the pool.
// Returns what the game can see after every frame.
std::vector<std::int64_t> playScript(HeadlessAudioDevice::Output output) {
  HeadlessAudioDevice device(48000, output);
  auto song = testing::sineClip(220, 0.3f, 20011, 44100, 2);
  auto blip = testing::rampClip(3001, 48000);
  auto hit = testing::constantClip(0.1f, 1500, 22050);
  auto longHit = testing::constantClip(0.1f, 40000, 48000);
  AudioSource music(device.mixer()), effect(device.mixer()), voice(device.mixer());
  music.setClip(song);
  music.setLoop(true);
  music.setOutputGroup(MixerGroup::Music);
  music.play();
  effect.setClip(blip);
  // The uneven pitch gives fractional positions; the clip is used up after about 3,001 / 1.37 =
  // 2,190 device frames, long before the restart at script frame 23.
  effect.setPitch(1.37f);
  effect.play();
  voice.setClip(song);
  voice.play();

  std::vector<std::int64_t> seen;
  for (int frame = 0; frame < 400; ++frame) {
    // Runs from 0.6 up to about 1.45 and drops back every 17 frames.
    music.setPitch(0.6f + 0.9f * float(frame % 17) / 17.0f);
    if (frame % 23 == 0) effect.play();
    if (frame % 31 == 5) voice.pause();
    if (frame % 31 == 9) voice.unpause();
    // Puts the voice 1,011 clip frames before the song's end, so while playing it soon meets that
    // end.
    if (frame % 47 == 11) voice.setTimeSamples(19000);
    // Flipping the loop lets the end be met both ways, by wrapping and by stopping.
    if (frame % 53 == 0) voice.setLoop(!voice.loop());
    if (frame % 3 == 0) {
      // Three of the nine are long ones of about 0.83 s, which pile up until the pool is full.
      // Recording each result makes refusals part of the comparison.
      for (int k = 0; k < 9; ++k) seen.push_back(effect.playOneShot(k % 4 ? hit : longHit, 0.5f));
    }
    // Mixed frame lengths vary the number of device frames per step.
    device.advance(frame % 5 == 0 ? 0.0123 : 1.0 / 60.0);
    for (const AudioSource* s : {&music, &effect, &voice}) {
      seen.push_back(s->timeSamples());
      seen.push_back(s->isPlaying());
    }
  }
  return seen;
}

TEST(HeadlessAudioDevice, SkippingMovesSourcesExactlyAsMixing) {
  const auto mixed = playScript(HeadlessAudioDevice::Output::Mixed);
  const auto skipped = playScript(HeadlessAudioDevice::Output::Skipped);
  // Equal sizes come first, because the loop below indexes both lists by the first one's length.
  ASSERT_EQ(mixed.size(), skipped.size());
  for (std::size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], skipped[i]) << "observation " << i;
}

TEST(HeadlessAudioDevice, SkippedOutputIsEmpty) {
  HeadlessAudioDevice device(48000, HeadlessAudioDevice::Output::Skipped);
  AudioSource source(device.mixer());
  source.setClip(testing::constantClip(0.5f, 48000, 48000));
  source.play();
  device.advance(0.01);
  EXPECT_TRUE(device.lastOutput().empty());
  EXPECT_EQ(device.mixer().framesRendered(), 480);
  // The position moves on by 0.01 × 48,000 = 480 although no sample was made.
  EXPECT_EQ(source.timeSamples(), 480);
}

TEST(HeadlessAudioDevice, ASkippingDeviceMixesOnceEverythingHeardIsListenedTo) {
  HeadlessAudioDevice device(48000, HeadlessAudioDevice::Output::Skipped);
  AudioSource source(device.mixer());
  source.setClip(testing::sineClip(750, 0.5f, 48000, 48000, 2));
  source.play();
  std::vector<float> spectrum(1024);
  device.advance(0.05);
  EXPECT_TRUE(device.lastOutput().empty());
  EXPECT_FALSE(device.mixer().masterListened());
  // Asking for the spectrum is what marks the master as listened to, so mixing begins with the
  // advance after it.
  device.mixer().getSpectrumData(spectrum, 0, FftWindow::Blackman);  // the first answer is old
  EXPECT_TRUE(device.mixer().masterListened());
  device.advance(0.05);
  // 0.05 s is 2,400 frames of two samples each.
  EXPECT_EQ(device.lastOutput().size(), 2u * 2400);
  ASSERT_TRUE(device.mixer().getSpectrumData(spectrum, 0, FftWindow::Blackman));
  // 750 Hz lies in bin 750 / (24000 / 1024) = 32.
  const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
  EXPECT_EQ(peak, 32);
  // Both halves count: 2,400 skipped frames and 2,400 mixed ones, with no jump where the device
  // changes over.
  EXPECT_EQ(source.timeSamples(), 4800);
}

}  // namespace
}  // namespace dojo::platform
