/*
 * Checks group levels, exposed parameters, the music low-pass filter and the spectrum of the mixer
 * by rendering through a headless device that each test steps by hand with advance. Sources loop
 * one-second clips of a constant or a sine, so the expected output can be worked out on paper. A
 * test starts a source, changes a setting, advances past the ramp and advances once more, so the
 * samples it reads from lastOutput are settled ones.
 */
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/helpers/Log.h"
#include "support/AudioTestClips.h"

namespace dojo::platform {
namespace {

using testing::constantClip;
using testing::rms;
using testing::sineClip;

constexpr int rate = 48000;

class MixerTest : public ::testing::Test {
 protected:
  // A looping source on `group` that has already played for a moment, so level ramps and the
  // filter's glide are behind us.
  std::unique_ptr<AudioSource> looping(std::shared_ptr<AudioClip> clip, MixerGroup group) {
    // The source is tied to the fixture's mixer. Tests hold it in a local variable, so it is
    // destroyed before the device is.
    auto source = std::make_unique<AudioSource>(device.mixer());
    source->setClip(std::move(clip));
    source->setLoop(true);
    source->setOutputGroup(group);
    source->play();
    return source;
  }
  // 0.1 s is 4,800 frames at 48 kHz. That stretch still contains the ramp itself, so tests that
  // read lastOutput advance once more after it.
  void settle() { device.advance(0.1); }

  HeadlessAudioDevice device{rate};
};

TEST_F(MixerTest, ExposedParametersSetTheirGroupsLevel) {
  struct Case {
    const char* parameter;
    MixerGroup group;
    float decibels;
    float gain;
  };
  // Gain is 10^(dB/20), so -20 dB gives 0.1. By that formula -80 dB would leave 0.0001, a sample
  // of 0.00005, which the 0.00001 tolerance rejects: the bottom of the range has to be true
  // silence.
  const Case cases[] = {
      {"Hit1", MixerGroup::Effects, -6.0206f, 0.5f}, {"Hit1", MixerGroup::Effects, 5.0f, 1.77828f},
      {"Music", MixerGroup::Music, -20.0f, 0.1f},    {"Music", MixerGroup::Music, -80.0f, 0.0f},
      {"Hit1", MixerGroup::Effects, -80.0f, 0.0f},
  };
  for (const Case& c : cases) {
    // A new device for each case keeps the level set by one case out of the next. It is declared
    // before the source so that it outlives it.
    HeadlessAudioDevice fresh{rate};
    AudioSource source(fresh.mixer());
    source.setClip(constantClip(0.5f, rate, rate));
    source.setLoop(true);
    source.setOutputGroup(c.group);
    source.play();
    ASSERT_TRUE(fresh.mixer().setFloat(c.parameter, c.decibels));
    // Reads back the decibels as they were set, even at -80 where the gain itself is zero.
    EXPECT_FLOAT_EQ(*fresh.mixer().getFloat(c.parameter), c.decibels);
    // The first step absorbs the ramp to the new level; only the second is compared.
    fresh.advance(0.05);
    fresh.advance(0.05);
    for (float sample : fresh.lastOutput()) {
      ASSERT_NEAR(sample, 0.5f * c.gain, 1e-5f) << c.parameter << " " << c.decibels;
    }
  }
}

TEST_F(MixerTest, SilencedMusicLeavesOtherGroupsAudible) {
  auto music = looping(constantClip(0.25f, rate, rate), MixerGroup::Music);
  auto effect = looping(constantClip(0.5f, rate, rate), MixerGroup::Effects);
  device.mixer().setFloat("Music", -80.0f);
  settle();
  device.advance(0.05);
  // Exactly the effect's 0.5. Music at a mere 0.0001 gain would add 0.000025, far more than a
  // float comparison forgives.
  for (float sample : device.lastOutput()) ASSERT_FLOAT_EQ(sample, 0.5f);
  device.mixer().setFloat("Hit1", -80.0f);
  settle();
  device.advance(0.05);
  for (float sample : device.lastOutput()) ASSERT_EQ(sample, 0.0f);
}

TEST_F(MixerTest, MasterLevelScalesEverything) {
  auto effect = looping(constantClip(0.5f, rate, rate), MixerGroup::Effects);
  // -6.0206 dB halves the signal, so the effect's 0.5 comes out as 0.25 although its own group is
  // untouched.
  device.mixer().setGroupDecibels(MixerGroup::Master, -6.0206f);
  settle();
  device.advance(0.05);
  for (float sample : device.lastOutput()) ASSERT_NEAR(sample, 0.25f, 1e-5f);
}

TEST_F(MixerTest, UnknownParameterIsRefusedWithAWarning) {
  log::startCapture();
  EXPECT_FALSE(device.mixer().setFloat("Hit2", 0.0f));
  // Names are case-sensitive: "Music" is exposed, "music" is not, and reading it gives an empty
  // optional instead of a level.
  EXPECT_FALSE(device.mixer().getFloat("music").has_value());
  EXPECT_TRUE(log::capturedContains("no exposed parameter \"Hit2\""));
  log::stopCapture();
}

TEST_F(MixerTest, LowPassAttenuatesOnlyTheMusicAboveItsCutoff) {
  struct Case {
    double hertz;
    MixerGroup group;
    double minDecibels;
    double maxDecibels;
  };
  // Bounds are relative to the unfiltered tone. -12 dB is about a quarter of its level; the -200
  // floor makes the case fail if the output is pure silence, whose logarithm is minus infinity.
  const Case cases[] = {
      {10000, MixerGroup::Music, -200, -12},  // well above 3 kHz
      {500, MixerGroup::Music, -1, 1},        // well below
      {10000, MixerGroup::Effects, -1, 1},    // the filter is on the music group only
  };
  for (const Case& c : cases) {
    HeadlessAudioDevice fresh{rate};
    fresh.mixer().setLowPassCutoff(3000.0f);
    AudioSource source(fresh.mixer());
    source.setClip(sineClip(c.hertz, 0.5f, rate, rate));
    source.setLoop(true);
    source.setOutputGroup(c.group);
    source.play();
    fresh.advance(0.1);
    fresh.advance(0.2);
    // A sine of amplitude 0.5 has an RMS of 0.5/√2, about 0.354, so an unchanged tone measures 0
    // dB.
    const double gain = 20.0 * std::log10(rms(fresh.lastOutput(), 0) / (0.5 / std::sqrt(2.0)));
    EXPECT_GT(gain, c.minDecibels) << c.hertz << " Hz";
    EXPECT_LT(gain, c.maxDecibels) << c.hertz << " Hz";
  }
}

TEST_F(MixerTest, LowPassCutoffGlidesInsteadOfJumping) {
  device.mixer().setLowPassCutoff(19000.0f);
  auto music = looping(sineClip(10000, 0.5f, rate, rate), MixerGroup::Music);
  settle();
  device.mixer().setLowPassCutoff(3000.0f);
  // The first 2 ms after the change still let most of the tone through; 50 ms later it is gone.
  device.advance(0.002);
  // The limits below are half and a quarter of the tone's full RMS, about 0.177 and 0.088. A
  // cutoff that jumped would fail the first, one that never arrived the second.
  const double right_after = rms(device.lastOutput(), 0);
  device.advance(0.05);
  device.advance(0.05);
  const double later = rms(device.lastOutput(), 0);
  EXPECT_GT(right_after, 0.5 * 0.5 / std::sqrt(2.0));
  EXPECT_LT(later, 0.25 * 0.5 / std::sqrt(2.0));
}

TEST_F(MixerTest, SpectrumOfEverythingHeardPeaksAtTheTonesBin) {
  // 1,024 values from 2,048 frames: bin k is k × 23.4375 Hz at 48 kHz.
  constexpr int bin = 40;
  // 937.5 Hz fits exactly 40 cycles into 2,048 frames, so even the rectangular window does not
  // smear it into other bins. The clip's loop point, in mid-cycle at one second, is not reached in
  // the 0.1 s played.
  auto tone = looping(sineClip(bin * 23.4375, 0.5f, rate, rate), MixerGroup::Effects);
  settle();
  const FftWindow windows[] = {FftWindow::Rectangular, FftWindow::Triangle, FftWindow::Hamming,
                               FftWindow::Hanning,     FftWindow::Blackman, FftWindow::BlackmanHarris};
  for (FftWindow window : windows) {
    for (int channel : {0, 1}) {
      // If nothing were written, the peak would be -1 at bin 0 and the checks would fail.
      std::vector<float> spectrum(1024, -1.0f);
      ASSERT_TRUE(device.mixer().getSpectrumData(spectrum, channel, window));
      const auto peak = std::max_element(spectrum.begin(), spectrum.end());
      EXPECT_EQ(peak - spectrum.begin(), bin) << enumName(window);
      // The tone's amplitude comes back under every window, so the result has to be corrected for
      // each window's own loss of level.
      EXPECT_NEAR(*peak, 0.5f, 0.01f) << enumName(window);
      EXPECT_LT(spectrum[200], 0.01f * *peak) << enumName(window);
    }
  }
}

TEST_F(MixerTest, SpectrumSizesFollowTheRequest) {
  auto tone = looping(sineClip(3000.0, 0.5f, rate, rate), MixerGroup::Master);
  settle();
  for (std::size_t values : {512u, 2048u, 8192u}) {
    std::vector<float> spectrum(values);
    ASSERT_TRUE(device.mixer().getSpectrumData(spectrum, 0, FftWindow::Blackman));
    const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
    // A bin is 24,000 / values Hz wide: with 512 values that is 46.875 Hz and the peak belongs at
    // bin 64, with 8,192 at bin 1,024.
    EXPECT_NEAR(double(peak), 3000.0 / (rate / 2.0 / double(values)), 1.0) << values;
  }
}

TEST_F(MixerTest, BadSpectrumRequestsGiveZerosAndAWarning) {
  auto tone = looping(sineClip(1000.0, 0.5f, rate, rate), MixerGroup::Master);
  settle();
  log::startCapture();
  struct Case {
    std::size_t values;
    int channel;
  };
  // In turn: not a power of two, too many, too few, and a channel on either side of the valid 0
  // and 1.
  for (const Case& c : {Case{1000, 0}, Case{16384, 0}, Case{32, 0}, Case{1024, 2}, Case{1024, -1}}) {
    // Filled with 7 to prove that a refused request clears the buffer instead of leaving old
    // values in it.
    std::vector<float> spectrum(c.values, 7.0f);
    EXPECT_FALSE(device.mixer().getSpectrumData(spectrum, c.channel, FftWindow::Blackman)) << c.values;
    EXPECT_TRUE(std::all_of(spectrum.begin(), spectrum.end(), [](float v) { return v == 0.0f; }));
  }
  EXPECT_TRUE(log::capturedContains("cannot be computed"));
  log::stopCapture();
}

}  // namespace
}  // namespace dojo::platform
