/*
 * Drives a CustomTracksScreen with WAV files written into a temporary folder, from the choice of a
 * file to the start of a level. A ScreenRig puts the screen, a rhythm analyzer and an audio source
 * on one object of a headless engine, and time passes in it by running frames. A typical test
 * calls a method of the screen, lets settle() run frames until the phase is Ready or Failed, then
 * checks the screen's fields, the session's track and the files under custom_tracks. Starting a
 * level goes to a callback that notes the two set paths, so no fight is loaded.
 */
#include "content/CustomTracksScreen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "analysis/AudioFileTrackLoader.h"
#include "analysis/RhythmAnalyzer.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/xml/XmlValues.h"
#include "session/GameSession.h"
#include "support/AnalyzerHarness.h"
#include "support/AudioFixtures.h"
#include "support/RunUntil.h"
#include "support/TempFolder.h"

namespace dojo::content {
namespace {

namespace fs = std::filesystem;
using Phase = CustomTracksScreen::Phase;
using platform::test::TempFolder;

// A click on every beat, written as a WAV file.
fs::path writeClickWav(const fs::path& file, double bpm, double seconds) {
  platform::writeSoundFile(file, *analysis::test::clickClip("clicks", bpm, seconds, 2),
                           platform::SoundFileType::Wav16);
  return file;
}

// The screen on a headless scene, as the menu assembles it, with a short default track.
struct ScreenRig {
  // Members are destroyed in reverse order, so the engine and its objects go before the device
  // whose mixer they use, and before the folder that holds their files.
  TempFolder folder;
  platform::HeadlessAudioDevice device{44100};
  platform::Engine engine;
  // Bound in the constructor's initializer list to a component created through engine, so engine
  // has to be declared above it. The scene's object holds the session.
  session::GameSession& game;
  CustomTracksScreen* screen = nullptr;
  std::vector<std::pair<std::string, std::string>> started;  // the sets a level started with
  int ticks = 0;                                             // metronome clicks

  // With defaultTrack true the screen takes up the built-in track on its own, without a
  // pickFile(). With false it stays idle until the test picks something.
  explicit ScreenRig(bool defaultTrack)
      : game(engine.scenes().activeScene().createObject("GameSession").addComponent<session::GameSession>()) {
    // Set before the screen is added and the first frame runs, so the flag is already there when
    // the screen starts.
    game.defaultCustomTrack = defaultTrack;
    game.difficulty = session::Difficulty::Normal;
    platform::Object& object = engine.scenes().activeScene().createObject("CustomTracks");
    object.addComponent<platform::AudioSourceComponent>(device.mixer());
    auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
    analyzer.setPrecalculate(true);
    // The cache lies in the rig's own folder, so an analysis from one rig cannot be reused by
    // another and hide a failure.
    analyzer.setCacheFolder(folder / "cache");
    CustomTracksConfig config;
    config.defaultTrackBars = 8;
    // The data folder passed here is the root under which libraryFolder() looks for custom_tracks.
    // Scratch is kept apart from it, so files there do not disturb the count in libraryFiles().
    screen = &object.addComponent<CustomTracksScreen>(config, folder / "data", folder / "scratch");
    // This callback and the ones below capture the rig's address, so a rig must stay where it was
    // built and not be copied or moved.
    screen->metronomeTick = [this] { ++ticks; };
    // Audio time follows the frames and not the wall clock: a frame of 1/30 s moves the 44100 Hz
    // device on by 1470 samples. The tick and preview checks depend on this.
    engine.addHook(platform::FrameHook::Audio,
                   [this](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
    screen->startLevel = [this](const std::string& enemies, const std::string& chunks) -> platform::Status {
      started.emplace_back(enemies, chunks);
      return {};
    };
    frame();
  }

  void frame() { engine.runFrame(1.0 / 30.0); }
  // Failed counts as settled too, so a true result does not mean the track is usable. Tests that
  // need one assert Ready next and print the failure text.
  bool settle() {
    return dojo::test::runFramesUntil(
        [this] { frame(); },
        [this] { return screen->phase == Phase::Ready || screen->phase == Phase::Failed; });
  }
  fs::path libraryFolder() const { return folder / "data" / "custom_tracks"; }
  // Counts records and pictures alike, so one stored track adds two. A folder that does not exist
  // counts as 0, since a rig that stored nothing may never have created it.
  std::size_t libraryFiles() const {
    std::error_code ec;
    if (!fs::is_directory(libraryFolder(), ec)) return 0;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(libraryFolder()), fs::directory_iterator()));
  }
};

TEST(CustomTracksScreen, APickedFileIsAnalysedStoredAndPlayable) {
  ScreenRig rig(false);
  const fs::path wav = writeClickWav(rig.folder / "My Song.wav", 120, 40);
  ASSERT_TRUE(rig.screen->pickFile(wav.string()));
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  EXPECT_EQ(rig.game.trackTitle, "My Song");
  EXPECT_EQ(rig.game.customTrackPath, wav.string());
  // Detection is allowed to be off by 2 BPM, so values from 118 to 122 pass. The label on the next
  // line is compared with the detected value, not with 120.
  EXPECT_NEAR(rig.game.track.bpm, 120, 2);
  EXPECT_EQ(rig.screen->bpmText, platform::xml::formatFloat(rig.game.track.bpm) + " BPM");
  ASSERT_TRUE(rig.screen->record);
  // The stored name has the space of "My Song" replaced by an underscore, while the title shown to
  // the player keeps it. The record and the picture share this name.
  EXPECT_EQ(rig.screen->record->fileName, "My_Song");
  EXPECT_EQ(rig.screen->record->sourcePath, wav.string());
  EXPECT_TRUE(fs::is_regular_file(rig.libraryFolder() / "My_Song.xml"));
  EXPECT_TRUE(fs::is_regular_file(rig.libraryFolder() / "My_Song.png"));
  EXPECT_EQ(rig.screen->cover, (rig.libraryFolder() / "My_Song.png").string());
  ASSERT_EQ(rig.screen->listing.tracks.size(), 1u);
  // The selection owns its curves: they outlive the analyzer's next track.
  ASSERT_TRUE(rig.game.track.analysisCurves);
  EXPECT_EQ(rig.game.track.analysis->magnitudeSmooth.size(),
            rig.game.track.analysisCurves->magnitudeSmooth.size());
  EXPECT_GT(rig.game.track.maxMagnitude, rig.game.track.minMagnitude);

  // The screen's difficulty choice is the fight's, whatever the session held before.
  rig.screen->difficulty = session::Difficulty::Hard;
  ASSERT_TRUE(rig.screen->playCustomTrack());
  ASSERT_EQ(rig.started.size(), 1u);
  EXPECT_EQ(rig.game.difficulty, session::Difficulty::Hard);
  // The rig left the session at Normal, so getting the hard enemy set here shows that the screen's
  // own choice decided which path was passed on.
  EXPECT_EQ(rig.started[0].first, rig.screen->config().hardEnemySetPath);
  EXPECT_EQ(rig.started[0].second, rig.screen->config().chunkSetPath);
  EXPECT_TRUE(rig.game.isCustomTrack);
  EXPECT_EQ(rig.game.levelName, "My Song");
  EXPECT_EQ(rig.game.startedFrom, "CustomTracksMenu");
  EXPECT_EQ(rig.game.expReward, 0);
}

// Nothing is picked here: the flag set by the rig is enough to start the analysis. The screen
// clears the flag once it has taken it up, keeps no record, and does not even create the library
// folder.
TEST(CustomTracksScreen, TheDefaultTrackIsAnalysedAndNeverWritten) {
  ScreenRig rig(true);
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  EXPECT_EQ(rig.game.trackTitle, "Default Custom Track 130bpm");
  EXPECT_NEAR(rig.game.track.bpm, 130, 2);
  EXPECT_FALSE(rig.game.defaultCustomTrack);
  EXPECT_FALSE(rig.screen->record);
  EXPECT_FALSE(fs::exists(rig.libraryFolder()));
}

TEST(CustomTracksScreen, AFilePickedWhileTheDefaultTrackIsAnalysedIsStoredAsItself) {
  ScreenRig rig(true);
  const fs::path wav = writeClickWav(rig.folder / "picked.wav", 120, 40);
  ASSERT_TRUE(rig.screen->pickFile(wav.string()));
  // Checked before any further frame runs: the pick itself must clear the flag, or the default
  // track could still claim the result.
  EXPECT_FALSE(rig.game.defaultCustomTrack);
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  EXPECT_EQ(rig.game.trackTitle, "picked");
  EXPECT_NEAR(rig.game.track.bpm, 120, 2);
  EXPECT_TRUE(fs::is_regular_file(rig.libraryFolder() / "picked.xml"));
}

// A second pick while the first file is still decoded: the pick returns with the first decode
// still held up, and only the newest file is prepared and stored.
TEST(CustomTracksScreen, ASecondPickDuringADecodeNeitherWaitsNorLosesToTheFirst) {
  ScreenRig rig(false);
  const fs::path first = writeClickWav(rig.folder / "first.wav", 100, 20);
  const fs::path second = writeClickWav(rig.folder / "second.wav", 120, 40);
  std::promise<void> release;
  // The lambda below captures this by value, and a plain std::future cannot be copied, so the
  // future is shared.
  std::shared_future<void> released = release.get_future().share();
  // Atomic because the decode is expected to run on another thread than the test, which reads the
  // flag while that decode may still be going.
  std::atomic<bool> firstDone{false};
  rig.screen->decodeFile = [&, released](const std::string& path) {
    analysis::AudioFileTrackLoader loader;
    // The first file alone is held up. The second goes straight to the loader, so it can finish
    // while the first still waits.
    if (path == first.string()) {
      // Held until the test lets it go (a screen that waited for it would sit out the timeout).
      (void)released.wait_for(std::chrono::seconds(30));
      firstDone = true;
    }
    return loader.Load(path);
  };
  ASSERT_TRUE(rig.screen->pickFile(first.string()));
  rig.frame();
  ASSERT_TRUE(rig.screen->pickFile(second.string()));
  // Still false means that the second pickFile() returned without waiting for the first decode.
  // That decode was given up but is still running, hence the count of 1 below.
  EXPECT_FALSE(firstDone);
  EXPECT_EQ(rig.screen->droppedDecodes(), 1u);
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  // The second track became Ready with the first decode still blocked, so the two do not queue
  // behind one another.
  EXPECT_FALSE(firstDone);
  release.set_value();
  // Lets the abandoned decode finish while the screen is already Ready. The checks after it show
  // that the late result changes neither the title nor the tempo and writes no first.xml.
  ASSERT_TRUE(dojo::test::runFramesUntil([&rig] { rig.frame(); },
                                         [&rig] { return rig.screen->droppedDecodes() == 0; }));
  EXPECT_EQ(rig.game.trackTitle, "second");
  EXPECT_EQ(rig.screen->phase, Phase::Ready);
  EXPECT_NEAR(rig.game.track.bpm, 120, 2);
  EXPECT_TRUE(fs::is_regular_file(rig.libraryFolder() / "second.xml"));
  EXPECT_FALSE(fs::exists(rig.libraryFolder() / "first.xml"));
}

// A folder's import runs while the screen goes on; all its tracks are listed at the end. Cancelled
// after its first track, it keeps what was stored, whole (record and picture), and stores no more.
TEST(CustomTracksScreen, AFolderIsImportedOrCancelledKeepingWhatWasStored) {
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "whole");
    ScreenRig rig(false);
    std::vector<std::string> files;
    // Six good tracks at 100, 105, 110, 115, 120 and 125 BPM, 30 seconds long, so the import lasts
    // long enough for a cancel to land in the middle.
    for (int i = 0; i < 6; ++i)
      files.push_back(
          writeClickWav(rig.folder / ("track " + std::to_string(i) + ".wav"), 100 + 5 * i, 30).string());
    // A seventh file of random bytes that cannot be decoded. It must not stop the import, and it
    // is the "1 could not be" of the final notice.
    files.push_back((rig.folder / "broken.mp3").string());
    dojo::test::writeBytes(files.back(), dojo::test::randomBytes(4000, 5));
    rig.screen->importFolder([files] { return files; }, 1);
    EXPECT_TRUE(rig.screen->importing);
    if (cancel) {
      // Two files are one record with its picture, so the cancel comes when at least one track has
      // been stored.
      ASSERT_TRUE(
          dojo::test::runFramesUntil([&rig] { rig.frame(); }, [&rig] { return rig.libraryFiles() >= 2; }));
      rig.screen->cancelImport();
    }
    ASSERT_TRUE(
        dojo::test::runFramesUntil([&rig] { rig.frame(); }, [&rig] { return !rig.screen->importing; }));
    // Integer division makes the next check meaningful: three files would give stored = 1, and 3
    // differs from 2 * 1, which exposes a record left without its picture.
    const std::size_t stored = rig.libraryFiles() / 2;
    EXPECT_EQ(rig.libraryFiles(), 2 * stored) << "every record has its picture";
    EXPECT_EQ(rig.screen->listing.tracks.size(), stored);
    EXPECT_EQ(rig.screen->listing.skipped, 0);
    if (cancel) {
      EXPECT_GE(stored, 1u);
      // Storing all six would mean that the cancel had no effect. The exact number depends on how
      // far the import got, so only the range is fixed.
      EXPECT_LT(stored, 6u);
      EXPECT_NE(rig.screen->notice.find(std::to_string(stored)), std::string::npos) << rig.screen->notice;
      // Twenty frames are two thirds of a second of engine time, in which work still under way at
      // the cancel could show up as an extra file.
      for (int i = 0; i < 20; ++i) rig.frame();
      EXPECT_EQ(rig.libraryFiles(), 2 * stored) << "nothing stored after the cancel";
    } else {
      EXPECT_EQ(stored, 6u);
      EXPECT_EQ(rig.screen->notice, "6 tracks imported, 1 could not be");
    }
  }
}

TEST(CustomTracksScreen, BadFilesAreRefusedAndNothingIsStored) {
  struct Case {
    const char* name;
    // Makes the bad file inside the folder it is given and returns its path, because a new rig
    // with its own folder is built for each case.
    std::function<fs::path(const fs::path& folder)> make;
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path& f) { return f / "gone.mp3"; }},
      {"folder named x.mp3",
       [](const fs::path& f) {
         fs::create_directory(f / "x.mp3");
         return f / "x.mp3";
       }},
      {"empty file",
       [](const fs::path& f) {
         dojo::test::writeBytes(f / "empty.mp3", {});
         return f / "empty.mp3";
       }},
      {"random bytes",
       [](const fs::path& f) {
         dojo::test::writeBytes(f / "noise.mp3", dojo::test::randomBytes(5000, 7));
         return f / "noise.mp3";
       }},
      {"FIFO",
       [](const fs::path& f) {
         // Opening a FIFO for reading blocks until a writer appears, and none ever does here, so
         // the screen has to refuse it by its file type.
         mkfifo((f / "pipe.wav").c_str(), 0600);
         return f / "pipe.wav";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenRig rig(false);
    const fs::path file = c.make(rig.folder.path());
    (void)rig.screen->pickFile(file.string());
    // The result of pickFile() is ignored above because a file may be refused at once or later on
    // while decoding. Both ways must end in Failed.
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.screen->phase, Phase::Failed);
    EXPECT_EQ(rig.screen->failureExit, 2);
    EXPECT_FALSE(rig.screen->notice.empty());
    EXPECT_EQ(rig.libraryFiles(), 0u);
    EXPECT_FALSE(rig.screen->playCustomTrack());
    EXPECT_TRUE(rig.started.empty());
  }
}

TEST(CustomTracksScreen, ATrackWithoutABeatIsRefusedAndNotKept) {
  ScreenRig rig(false);
  const fs::path wav = rig.folder / "silence.wav";
  // Five seconds at 44100 samples a second. The file decodes well, so the refusal has to come from
  // the analysis.
  platform::writeSoundFile(wav, *analysis::test::silentClip("silence", 44100 * 5),
                           platform::SoundFileType::Wav16);
  ASSERT_TRUE(rig.screen->pickFile(wav.string()));
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.screen->phase, Phase::Failed);
  // 1 here against 2 in the test of bad files: the exit value tells a track without a beat from a
  // file that could not be read.
  EXPECT_EQ(rig.screen->failureExit, 1);
  EXPECT_EQ(rig.libraryFiles(), 0u);
  EXPECT_FALSE(rig.screen->playCustomTrack());
  EXPECT_TRUE(rig.started.empty());
}

TEST(CustomTracksScreen, TheTempoToggleHalvesAndDoublesBackAndIsStored) {
  ScreenRig rig(false);
  ASSERT_TRUE(rig.screen->pickFile(writeClickWav(rig.folder / "toggle.wav", 120, 16).string()));
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  const float found = rig.game.track.bpm;
  const std::string firstLabel = rig.screen->tempoLabel;
  // The label names what the next toggle will do, not the present state: "make :2" at scale 1,
  // "make x2" at scale 0.5.
  EXPECT_EQ(firstLabel, "make :2");

  rig.screen->toggleTempoScale();
  EXPECT_FLOAT_EQ(rig.game.track.bpm, found * 0.5f);
  EXPECT_EQ(rig.screen->tempoLabel, "make x2");
  // Read back from disk with no frame in between, so the toggle must have written the record
  // before returning. With 120 BPM found, the session plays 60 while the record keeps 120 and a
  // scale of 0.5.
  auto stored = CustomTrackLibrary::readRecord(rig.libraryFolder() / "toggle.xml");
  ASSERT_TRUE(stored);
  EXPECT_FLOAT_EQ(stored->tempoScale, 0.5f);
  EXPECT_FLOAT_EQ(stored->bpm, found);  // the found tempo stays as the analysis gave it

  rig.screen->toggleTempoScale();
  EXPECT_FLOAT_EQ(rig.game.track.bpm, found);
  EXPECT_EQ(rig.screen->tempoLabel, firstLabel);
  rig.screen->setTempoScale(2);
  EXPECT_FLOAT_EQ(rig.game.track.bpm, found * 2);
  rig.screen->setTempoScale(3);  // no such choice
  EXPECT_FLOAT_EQ(rig.game.track.bpm, found * 2);
}

TEST(CustomTracksScreen, ListeningTicksOnEveryBeatOfTheShownTempo) {
  ScreenRig rig(false);
  ASSERT_TRUE(rig.screen->pickFile(writeClickWav(rig.folder / "listen.wav", 120, 16).string()));
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  for (const float scale : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    rig.screen->setTempoScale(scale);
    rig.screen->toggleListening();
    ASSERT_TRUE(rig.screen->listening);
    rig.frame();  // a tick may fall on the very start
    rig.ticks = 0;
    // Ninety frames of 1/30 s are three seconds. At 120 BPM that makes 6 ticks at scale 1, 3 at
    // 0.5 and 12 at 2, give or take one at the edges.
    for (int i = 0; i < 90; ++i) rig.frame();
    // Three seconds at the shown tempo, the grid running from the start of the track.
    EXPECT_NEAR(rig.ticks, 3 * rig.game.track.bpm / 60, 1) << rig.game.track.bpm;
    // Three of the track's 16 seconds are 0.1875. The same value is expected at all three scales,
    // so listening has to start again from the beginning after each stop.
    EXPECT_NEAR(rig.screen->previewFill, 3.0 / 16, 0.02);
    rig.screen->toggleListening();
    EXPECT_FALSE(rig.screen->listening);
  }
}

TEST(CustomTracksScreen, AnEntryWhoseMusicIsGoneStaysUntilRemoved) {
  ScreenRig rig(false);
  const fs::path wav = writeClickWav(rig.folder / "moved.wav", 120, 16);
  ASSERT_TRUE(rig.screen->pickFile(wav.string()));
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  // Deleted after the record was stored, so the library entry now points to a file that is gone.
  fs::remove(wav);

  rig.screen->openTrackList();
  ASSERT_EQ(rig.screen->listing.tracks.size(), 1u);
  EXPECT_TRUE(rig.screen->listing.tracks[0].missing);
  EXPECT_FALSE(rig.screen->confirmEnabled);
  rig.screen->selectTrack(0);
  EXPECT_TRUE(rig.screen->confirmEnabled);
  // Confirming an entry without its music leaves the list open, names the track in the notice and
  // deletes nothing. Dropping the entry takes the explicit removeTrack() below.
  rig.screen->confirmTrack();
  EXPECT_TRUE(rig.screen->listOpen);
  EXPECT_NE(rig.screen->notice.find("moved"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(rig.libraryFolder() / "moved.xml"));
  ASSERT_EQ(rig.screen->listing.tracks.size(), 1u);

  rig.screen->removeTrack();
  EXPECT_TRUE(rig.screen->listing.tracks.empty());
  EXPECT_EQ(rig.libraryFiles(), 0u);
}

TEST(CustomTracksScreen, ALocatedEntryKeepsItsNameAndTempoFix) {
  ScreenRig rig(false);
  const fs::path wav = writeClickWav(rig.folder / "song.wav", 120, 16);
  ASSERT_TRUE(rig.screen->pickFile(wav.string()));
  ASSERT_TRUE(rig.settle());
  // Sets the scale to 0.5 before the file moves, so a record rebuilt from scratch would show up
  // below with the scale lost.
  rig.screen->toggleTempoScale();
  const fs::path moved = rig.folder / "elsewhere.wav";
  fs::rename(wav, moved);

  rig.screen->openTrackList();
  // locateTrack() is given just the new path, so the entry it applies to has to be selected first.
  rig.screen->selectTrack(0);
  ASSERT_TRUE(rig.screen->locateTrack(moved.string()));
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  const CustomTrackListing listing = rig.screen->loadAllCustomTracks();
  // One entry and still named "song": locating updates the existing record and does not add an
  // "elsewhere" beside it.
  ASSERT_EQ(listing.tracks.size(), 1u);
  EXPECT_EQ(listing.tracks[0].record.fileName, "song");
  EXPECT_EQ(listing.tracks[0].record.sourcePath, moved.string());
  EXPECT_FALSE(listing.tracks[0].missing);
  EXPECT_FLOAT_EQ(listing.tracks[0].record.tempoScale, 0.5f);
  EXPECT_FLOAT_EQ(rig.screen->tempoScale, 0.5f);
}

TEST(CustomTracksScreen, ALongTitleIsShownAndPlayedCutTo40Characters) {
  ScreenRig rig(false);
  const std::string title = "A very long title of a song, made longer still: ünïcödé";
  ASSERT_TRUE(rig.screen->pickFile(writeClickWav(rig.folder / (title + ".wav"), 120, 16).string()));
  ASSERT_TRUE(rig.settle());
  ASSERT_EQ(rig.screen->phase, Phase::Ready) << rig.screen->failure;
  EXPECT_EQ(rig.screen->shownTitle, CustomTrackLibrary::shownName(title));
  // size() counts bytes. The fortieth character of the title is the last letter of "longer", and
  // the accented letters, which take two bytes in UTF-8, come after it.
  EXPECT_EQ(rig.screen->shownTitle.size(), 40u);
  ASSERT_TRUE(rig.screen->playCustomTrack());
  EXPECT_EQ(rig.game.levelName, rig.screen->shownTitle);
}

}  // namespace
}  // namespace dojo::content
