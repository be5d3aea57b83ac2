/*
 * Checks a single source's playback: position, pitch, looping, pausing, volume, one-shots and its
 * own spectrum. Each test sets a clip, starts it, advances a headless device by a known number of
 * frames, and then reads the source's position or the samples just mixed. Nothing moves between
 * calls to advance, which makes exact positions testable. Constant clips make loudness visible in
 * any sample, ramps make the position visible.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "support/AudioTestClips.h"

namespace dojo::platform {
namespace {

using testing::constantClip;
using testing::rampClip;
using testing::sineClip;

constexpr int rate = 48000;

class AudioSourceTest : public ::testing::Test {
 protected:
  // Turns a frame count into the seconds the device expects; at this rate 4,800 frames are 0.1 s.
  void advanceFrames(std::int64_t frames) { device.advance(double(frames) / rate); }

  // Has to come before the source, which is built on its mixer and must be destroyed first.
  HeadlessAudioDevice device{rate};
  AudioSource source{device.mixer()};
};

TEST_F(AudioSourceTest, PositionAdvancesByPitchAndClipRate) {
  struct Case {
    float pitch;
    int clipRate;
    std::int64_t expected;  // after 4,800 device frames
  };
  // The position moves by 4,800 × pitch × clip rate / 48,000: a 24 kHz clip gives 2,400. A
  // negative pitch does not play backwards; it holds at 0, and the source still counts as playing.
  const Case cases[] = {
      {1.0f, rate, 4800},  {0.5f, rate, 2400},  {2.0f, rate, 9600}, {0.0f, rate, 0},
      {1.0f, 24000, 2400}, {1.0f, 96000, 9600}, {-3.0f, rate, 0},
  };
  for (const Case& c : cases) {
    HeadlessAudioDevice fresh{rate};
    AudioSource s(fresh.mixer());
    s.setClip(constantClip(0.1f, 100000, c.clipRate));
    s.setPitch(c.pitch);
    s.play();
    fresh.advance(0.1);
    EXPECT_EQ(s.timeSamples(), c.expected) << "pitch " << c.pitch << " clip rate " << c.clipRate;
    EXPECT_TRUE(s.isPlaying());
  }
}

TEST_F(AudioSourceTest, PitchZeroHoldsAndResumes) {
  source.setClip(constantClip(0.5f, 100000, rate));
  source.play();
  advanceFrames(1000);
  source.setPitch(0.0f);
  advanceFrames(1000);
  EXPECT_EQ(source.timeSamples(), 1000);
  // Holding means silence, not the current sample repeated.
  for (float sample : device.lastOutput()) ASSERT_EQ(sample, 0.0f);
  source.setPitch(1.0f);
  advanceFrames(1000);
  EXPECT_EQ(source.timeSamples(), 2000);
}

TEST_F(AudioSourceTest, ResamplingInterpolatesBetweenClipFrames) {
  // A 24 kHz clip on the 48 kHz device: every other output frame lies halfway between two.
  auto clip = rampClip(1000, 24000);
  source.setClip(clip);
  source.play();
  advanceFrames(1000);
  const auto out = device.lastOutput();
  for (std::size_t k = 0; k < 1000; ++k) {
    // The ramp rises by 1 / 1000 per clip frame and output frame k reads clip position k / 2, so k
    // = 3 lies between frames 1 and 2 at 0.0015. The right channel carries the same ramp negated.
    const float expected = float(k) / 2.0f / 1000.0f;
    ASSERT_NEAR(out[2 * k], expected, 1e-6f) << k;
    ASSERT_NEAR(out[2 * k + 1], -expected, 1e-6f) << k;
  }
}

TEST_F(AudioSourceTest, PauseHoldsThePositionUntilUnpaused) {
  source.setClip(constantClip(0.5f, 100000, rate));
  source.play();
  advanceFrames(4800);
  source.pause();
  EXPECT_FALSE(source.isPlaying());
  advanceFrames(4800);
  EXPECT_EQ(source.timeSamples(), 4800);
  // A paused source stays paused however much time the device mixes.
  EXPECT_FALSE(source.isPlaying());
  for (float sample : device.lastOutput()) ASSERT_EQ(sample, 0.0f);
  source.unpause();
  EXPECT_TRUE(source.isPlaying());
  advanceFrames(4800);
  EXPECT_EQ(source.timeSamples(), 9600);
}

// Only a stopped source keeps a position set beforehand; play on a playing or paused one goes back
// to 0.
TEST_F(AudioSourceTest, PlayStartsOverUnlessStopped) {
  source.setClip(constantClip(0.5f, 100000, rate));
  source.play();
  advanceFrames(4800);
  source.play();  // playing: from the top
  EXPECT_EQ(source.timeSamples(), 0);
  advanceFrames(100);
  EXPECT_EQ(source.timeSamples(), 100);
  source.pause();
  source.play();  // paused: from the top as well
  advanceFrames(100);
  EXPECT_EQ(source.timeSamples(), 100);
  source.stop();
  EXPECT_EQ(source.timeSamples(), 0);
  EXPECT_FALSE(source.isPlaying());
  source.setTimeSamples(3000);  // stopped: play begins where it was put
  source.play();
  advanceFrames(100);
  EXPECT_EQ(source.timeSamples(), 3100);
}

TEST_F(AudioSourceTest, LoopWrapsAndAnEndedClipStopsAndRewinds) {
  source.setClip(constantClip(0.5f, 1000, rate));
  source.setLoop(true);
  source.play();
  advanceFrames(2500);
  // 2,500 frames are two full rounds of 1,000 and 500 more.
  EXPECT_EQ(source.timeSamples(), 500);
  EXPECT_TRUE(source.isPlaying());
  for (float sample : device.lastOutput()) ASSERT_FLOAT_EQ(sample, 0.5f);

  source.setLoop(false);
  advanceFrames(2500);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.timeSamples(), 0);
  // The clip's remaining 500 frames, then silence.
  const auto out = device.lastOutput();
  // The clip ends at output frame 500; the checks keep a frame or two away from that edge.
  EXPECT_FLOAT_EQ(out[2 * 498], 0.5f);
  EXPECT_EQ(out[2 * 501], 0.0f);
  EXPECT_EQ(out.back(), 0.0f);
}

TEST_F(AudioSourceTest, SetPositionReadsBackAtOnceAndPlaysOnFromThere) {
  source.setClip(constantClip(0.5f, 100000, rate));
  source.play();
  advanceFrames(4800);
  source.setTimeSamples(10000);
  // Read before any mixing, so the new position must not wait for the next block.
  EXPECT_EQ(source.timeSamples(), 10000);
  advanceFrames(4800);
  EXPECT_EQ(source.timeSamples(), 14800);
  // Positions are kept inside the clip: below 0 becomes 0, and beyond the end becomes its last
  // frame, 99,999 of 100,000.
  source.setTimeSamples(-5);
  EXPECT_EQ(source.timeSamples(), 0);
  source.setTimeSamples(1'000'000);
  EXPECT_EQ(source.timeSamples(), 99999);
}

TEST_F(AudioSourceTest, VolumeScalesTheOutput) {
  source.setClip(constantClip(0.5f, 100000, rate));
  source.setVolume(0.5f);
  source.play();
  advanceFrames(1000);
  for (float sample : device.lastOutput()) ASSERT_FLOAT_EQ(sample, 0.25f);
  source.setVolume(3.0f);  // kept at 1
  // Its samples are left unchecked because some of them still lie between the old volume and the
  // new one.
  advanceFrames(1000);     // ramps over the first block
  advanceFrames(1000);
  for (float sample : device.lastOutput()) ASSERT_FLOAT_EQ(sample, 0.5f);
}

TEST_F(AudioSourceTest, OneShotPlaysOnceOverTheClipAndStopsWithTheSource) {
  source.setClip(constantClip(0.25f, 100000, rate));
  source.play();
  EXPECT_TRUE(source.playOneShot(constantClip(0.5f, 100, rate), 0.5f));
  advanceFrames(200);
  auto out = device.lastOutput();
  EXPECT_FLOAT_EQ(out[2 * 50], 0.5f);    // 0.25 + 0.5 × 0.5
  EXPECT_FLOAT_EQ(out[2 * 150], 0.25f);  // the one-shot is over
  EXPECT_EQ(source.timeSamples(), 200);  // and never moved the clip's position

  // Long enough to be still sounding when stop is called, so the silence afterwards shows that
  // stop ends one-shots too.
  EXPECT_TRUE(source.playOneShot(constantClip(0.5f, 100000, rate)));
  advanceFrames(100);
  source.stop();
  advanceFrames(100);
  for (float sample : device.lastOutput()) ASSERT_EQ(sample, 0.0f);
  // A clip without any frames is refused, not counted as played.
  EXPECT_FALSE(source.playOneShot(std::make_shared<AudioClip>()));
}

TEST_F(AudioSourceTest, ReplacingTheClipWhileItPlaysIsSafe) {
  source.setClip(constantClip(0.5f, 100000, rate));
  source.play();
  advanceFrames(100);
  source.setClip(constantClip(0.25f, 100000, rate));  // the old clip's last owner lets go here
  // Setting a clip stops playback, so the new one needs its own call to play.
  EXPECT_FALSE(source.isPlaying());
  advanceFrames(100);
  source.play();
  advanceFrames(100);
  for (float sample : device.lastOutput()) ASSERT_FLOAT_EQ(sample, 0.25f);
}

TEST_F(AudioSourceTest, SpectrumOfOneSourceIgnoresTheOthers) {
  // 24,000 Hz / 1,024 = 23.4375 Hz per value. Tones at whole multiples sit in the middle of their
  // bins, here 40 and 100, so each peak reads close to the sine's amplitude.
  constexpr double binHertz = 23.4375;  // 1,024 values at 48 kHz
  source.setClip(sineClip(40 * binHertz, 0.5f, rate, rate));
  source.setLoop(true);
  AudioSource other(device.mixer());
  other.setClip(sineClip(100 * binHertz, 0.5f, rate, rate));
  other.setLoop(true);
  source.play();
  other.play();
  std::vector<float> spectrum(1024);
  source.getSpectrumData(spectrum, 0, FftWindow::Blackman);  // starts recording
  advanceFrames(4800);
  ASSERT_TRUE(source.getSpectrumData(spectrum, 0, FftWindow::Blackman));
  EXPECT_EQ(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin(), 40);
  EXPECT_NEAR(spectrum[40], 0.5f, 0.01f);
  // The other source is playing at bin 100 on the same mixer, so leakage from the shared mix would
  // show up here.
  EXPECT_LT(spectrum[100], 0.001f);
}

TEST(AudioSourceCapacity, SourcesBeyondTheMixersLimitStaySilentAndSafe) {
  HeadlessAudioDevice device{rate};
  // The sources are held by pointer, so the vector can grow without moving them.
  std::vector<std::unique_ptr<AudioSource>> sources;
  for (int i = 0; i < Mixer::maxSources; ++i)
    sources.push_back(std::make_unique<AudioSource>(device.mixer()));
  AudioSource extra(device.mixer());
  extra.setClip(constantClip(0.5f, 1000, rate));
  // With every slot taken, play has no effect, and the source can still be used without harm.
  extra.play();
  device.advance(0.01);
  EXPECT_FALSE(extra.isPlaying());
  EXPECT_EQ(device.lastOutput()[0], 0.0f);
  // A freed slot is reused from a clean state.
  sources.pop_back();
  // It takes the slot given back by the source just destroyed, and nothing of that one's state may
  // show through.
  AudioSource reused(device.mixer());
  EXPECT_FALSE(reused.isPlaying());
  EXPECT_EQ(reused.timeSamples(), 0);
}

}  // namespace
}  // namespace dojo::platform
