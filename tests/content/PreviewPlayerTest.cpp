/*
 * Plays generated click tracks through a PreviewPlayer on a headless audio device and checks that
 * playback starts before decoding is finished and does not run ahead of it. The same rig supplies
 * files for TrackFileReport, which describes a music file or says why it cannot. Decoding and
 * playback are watched frame by frame, as the rig's audio hook advances the device by the length
 * of each engine frame.
 */
#include "content/PreviewPlayer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/TrackFileReport.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "support/AnalyzerHarness.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

namespace dojo::content {
namespace {

namespace fs = std::filesystem;

struct PreviewRig {
  platform::test::TempFolder folder;
  platform::HeadlessAudioDevice device{44100};
  platform::Engine engine;
  platform::AudioSource* source = nullptr;
  PreviewPlayer* player = nullptr;

  PreviewRig() {
    platform::Object& object = engine.scenes().activeScene().createObject("Preview");
    source = &object.addComponent<platform::AudioSourceComponent>(device.mixer()).source();
    player = &object.addComponent<PreviewPlayer>();
    engine.addHook(platform::FrameHook::Audio,
                   [this](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
    frame();
  }
  void frame() { engine.runFrame(1.0 / 30.0); }
  // The file name is fixed, so a second call on the same rig would overwrite the first file.
  fs::path wav(double seconds) {
    const fs::path file = folder / "song.wav";
    platform::writeSoundFile(file, *analysis::test::clickClip("song", 120, seconds, 2),
                             platform::SoundFileType::Wav16);
    return file;
  }
};

TEST(PreviewPlayer, PlaysOnceTheFirstTenSecondsAreDecodedAndNeverPastTheDecodedFrames) {
  PreviewRig rig;
  ASSERT_TRUE(rig.player->play(rig.wav(30).string()));
  EXPECT_TRUE(rig.player->playing());
  EXPECT_TRUE(rig.source->isPlaying());
  EXPECT_TRUE(rig.player->loader().loading());
  // Ten seconds at 44100 frames a second. No engine frame has run since play(), so play() itself
  // must have decoded this much.
  EXPECT_EQ(rig.player->loader().decodedFrames(), 441000);  // ten seconds, before any frame ran

  // A playhead far faster than the decoding: it waits at the edge, never beyond it.
  rig.source->setPitch(8);
  bool waited = false;
  // At pitch 8 a frame of 1/30 s covers 8 * 1470 = 11760 samples, so the first ten seconds last
  // about 38 frames. The limit of 400 keeps the loop from running on if loading never ends.
  for (int i = 0; i < 400 && rig.player->loader().loading(); ++i) {
    rig.frame();
    waited = waited || rig.player->waiting();
    EXPECT_LE(rig.source->timeSamples(), rig.player->loader().decodedFrames());
  }
  // Without at least one wait the playhead never reached the edge of the decoded part, and the
  // checks in the loop would have proved little.
  EXPECT_TRUE(waited);
  EXPECT_FALSE(rig.player->loader().loading());
  EXPECT_EQ(rig.player->loader().decodedFrames(), rig.player->loader().clip()->frames);
  rig.player->stop();
  EXPECT_FALSE(rig.source->isPlaying());
}

TEST(PreviewPlayer, RefusesWhatIsNoMusicFileWithoutOpeningIt) {
  PreviewRig rig;
  fs::create_directory(rig.folder / "x.mp3");
  // Opening a FIFO that has no writer would block the test, so play() has to look at the file type
  // first.
  mkfifo((rig.folder / "pipe.mp3").c_str(), 0600);
  const std::vector<fs::path> bad = {rig.folder / "x.mp3", rig.folder / "pipe.mp3", rig.folder / "gone.mp3"};
  for (const fs::path& file : bad) {
    SCOPED_TRACE(file.string());
    EXPECT_FALSE(rig.player->play(file.string()));
    EXPECT_FALSE(rig.player->playing());
    EXPECT_FALSE(rig.player->error().empty());
  }
}

TEST(TrackFileReport, SaysLengthRateAndChannelsOrWhyNot) {
  PreviewRig rig;
  const TrackFileReport good = TrackFileReport::of(rig.wav(65.5).string());
  ASSERT_TRUE(good.loaded) << good.error;
  // 65.5 seconds show as 1:05, so the half second is cut off; rounding would give 1:06.
  EXPECT_EQ(good.lengthText(), "1:05");
  EXPECT_EQ(good.sampleRate, 44100);
  EXPECT_EQ(good.channels, 2);

  fs::create_directory(rig.folder / "x.mp3");
  // A regular file with a music extension, so unlike the folder and the absent file it can be
  // found out only by trying to read its contents.
  dojo::test::writeBytes(rig.folder / "noise.mp3", dojo::test::randomBytes(4000, 3));
  for (const fs::path& bad : {rig.folder / "x.mp3", rig.folder / "noise.mp3", rig.folder / "gone.wav"}) {
    SCOPED_TRACE(bad.string());
    const TrackFileReport report = TrackFileReport::of(bad.string());
    EXPECT_FALSE(report.loaded);
    EXPECT_FALSE(report.error.empty());
  }
}

}  // namespace
}  // namespace dojo::content
