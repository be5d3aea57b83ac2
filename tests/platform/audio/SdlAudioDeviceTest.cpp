/*
 * Runs the SDL audio device on SDL's dummy driver, which needs no sound hardware, while a callback
 * consumes buffers in real time. The tests cannot control that pace, so they wait on the mixer's
 * frame counter and check positions against bounds. The driver is picked through an environment
 * variable, which each test sets before it opens the device.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "support/AudioTestClips.h"

namespace dojo::platform {
namespace {

// Restores SDL_AUDIODRIVER when a test is done with it.
class DriverVariable {
 public:
  explicit DriverVariable(const char* value) {
    // Copied into a string before setenv runs, because setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved = old;
    setenv("SDL_AUDIODRIVER", value, 1);
  }
  ~DriverVariable() {
    // When the variable was not set before, it is removed again, not left behind as an empty one.
    if (saved.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    }
  }

 private:
  std::string saved;
};

// Polls until the mixer has rendered that many frames in total. After five seconds it gives up and
// returns false, so a stalled callback fails the test instead of hanging it.
bool waitFor(Mixer& mixer, std::int64_t frames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (mixer.framesRendered() < frames) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SdlAudioDevice, DummyDriverPositionFollowsConsumedBuffers) {
  DriverVariable driver("dummy");
  auto device = SdlAudioDevice::open();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driverName(), "dummy");
  EXPECT_EQ(device->bufferFrames(), SdlAudioDevice::requestedFrames);
  EXPECT_GT(device->outputLatencySeconds(), 0.0);

  const int buffer = device->bufferFrames();
  AudioSource source(device->mixer());
  // Made at the device's own rate, so one frame consumed is one frame of position, and long enough
  // to be still playing after the four buffers waited for.
  source.setClip(testing::constantClip(0.1f, std::int64_t(buffer) * 1000, device->sampleRate()));
  source.play();
  device->advance(0.0);
  const std::int64_t started = device->mixer().framesRendered();
  ASSERT_TRUE(waitFor(device->mixer(), started + 4 * buffer));
  ASSERT_TRUE(source.isPlaying());

  // The callback may take another buffer between these reads, so the position is bracketed by a
  // count from before and one from after.
  const std::int64_t before = device->mixer().framesRendered();
  const std::int64_t position = source.timeSamples();
  const std::int64_t after = device->mixer().framesRendered();
  // Whole buffers only: a wall-clock position would fall between them.
  EXPECT_GT(position, 0);
  EXPECT_EQ(position % buffer, 0);
  EXPECT_EQ(before % buffer, 0);
  // The source started within a buffer of `started` and has played what was consumed since.
  EXPECT_GE(position, before - started - 2 * buffer);
  // With four buffers consumed since `started` and none during the reads, the position may lie
  // anywhere from two to five buffers.
  EXPECT_LE(position, after - started + buffer);
}

TEST(SdlAudioDevice, ChangesWhileTheCallbackRunsNeverFreeWhatItReads) {
  DriverVariable driver("dummy");
  auto device = SdlAudioDevice::open();
  ASSERT_NE(device, nullptr);
  const int rate = device->sampleRate();
  // Declared after the device, so sources that are left are destroyed while their mixer still
  // exists.
  std::vector<std::unique_ptr<AudioSource>> sources;
  std::vector<float> spectrum(512);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    if (sources.size() < 8) sources.push_back(std::make_unique<AudioSource>(device->mixer()));
    AudioSource& s = *sources[std::size_t(i) % sources.size()];
    // Each clip's only owner is the source or the mixer, so a premature release is a use after free.
    s.setClip(testing::sineClip(220.0 + i, 0.1f, 2048, rate));
    // Cycles through 0, 0.5, 1, 1.5 and 2, so a source that stands still is covered too.
    s.setPitch(float(i % 5) * 0.5f);
    s.setLoop(i % 2 == 0);
    s.play();
    s.playOneShot(testing::constantClip(0.01f, 4096, rate), 0.5f);
    if (i % 3 == 0) s.getSpectrumData(spectrum, i % 2, FftWindow::Hanning);
    // Destroys the oldest source, possibly in mid-play. `s` may refer to that very one, so this
    // has to come after its last use.
    if (i % 7 == 0) sources.erase(sources.begin());
    device->advance(0.0);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const std::int64_t reached = device->mixer().framesRendered();
  // The callback must still be making progress once the churn is over.
  EXPECT_TRUE(waitFor(device->mixer(), reached + 2 * device->bufferFrames()));
}

TEST(SdlAudioDevice, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  // SDL has no driver of this name, so the first attempt to open fails and the fallback has to
  // supply the device.
  DriverVariable driver("no-such-driver");
  log::startCapture();
  auto device = SdlAudioDevice::open();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->driverName(), "dummy");
  EXPECT_TRUE(log::capturedContains("using SDL's dummy driver"));
  log::stopCapture();
}

}  // namespace
}  // namespace dojo::platform
