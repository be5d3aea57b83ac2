/*
 * Drives a level director through whole levels on a headless engine and audio device and checks
 * its beat clock, combo, warm-up, pause, endings and resynchronisation. The fixture builds the
 * battle scene around a synthetic click track, fills the display, spawner and combat callbacks
 * with ones that record into its members, and moves time on in fixed frames. Tests call startLevel
 * first, since the director pointer is set by the scene's build step; then they run frames up to a
 * condition and compare the director's state with what was recorded. A second fixture adds
 * detected beats raised by hand for custom tracks.
 */
#include "session/LevelDirector.h"
#include "session/SceneNames.h"
#include "support/RunUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "analysis/Beat.h"
#include "analysis/RhythmAnalyzer.h"
#include "analysis/RhythmEventProvider.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

// Exactly representable, so beat-clock sums carry no rounding.
constexpr double frame = 1.0 / 128;

// A click on every beat, so the analyzer has something to find.
std::shared_ptr<platform::AudioClip> clickTrack(float bpm, double seconds) {
  constexpr int rate = 44100;
  const auto frames = static_cast<std::int64_t>(seconds * rate);
  auto clip = std::make_shared<platform::AudioClip>("clicks", frames, 1, rate);
  // Samples from one click to the next: 44100 * 60 / 120 = 22050 at 120 bpm. Each period opens
  // with 400 samples of a sine at 0.8, about 9 ms, and is silent for the rest.
  const auto period = static_cast<std::int64_t>(rate * 60.0 / bpm);
  for (std::int64_t i = 0; i < frames; ++i) {
    const std::int64_t inBeat = i % period;
    clip->samples[static_cast<std::size_t>(i)] =
        inBeat < 400 ? 0.8f * std::sin(0.3f * static_cast<float>(inBeat)) : 0;
  }
  return clip;
}

class LevelDirectorTest : public ::testing::Test {
 protected:
  // Builds the "Battle" scene with the director's setup holding the track; runs until the
  // director's clock starts (the track is ready, 0.5 s passed, the music plays).
  void startLevel(float bpm, double songSeconds, bool custom = false) {
    // Playback is moved on by each frame's time rather than by real time, so the music and the
    // game clock stay in step however fast the test runs. The unscaled time keeps a change of time
    // scale from slowing the audio.
    engine.addHook(platform::FrameHook::Audio,
                   [this](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
    engine.scenes().registerScene(
        std::string(SceneNames::battle), {[this, bpm, songSeconds, custom](platform::Scene& scene) {
          platform::Object& stage = scene.createObject("Director");
          stage.addComponent<platform::AudioSourceComponent>(device.mixer());
          auto& analyzer = stage.addComponent<analysis::RhythmAnalyzer>();
          analyzer.setStoreAnalyses(false);
          analyzer.setCacheFolder(folder.path());
          provider = &stage.addComponent<analysis::RhythmEventProvider>();
          // Disabled, the analyzer sends it nothing: the test raises the detected beats itself.
          provider->setEnabled(analyzerBeats);
          director = &stage.addComponent<LevelDirector>();
          director->setup.clip = clickTrack(bpm, songSeconds);
          director->setup.bpm = bpm;
          director->setup.isCustomTrack = custom;
          director->setup.nextLevelKey = "Level2Board";
          director->preferences = &preferences;
          director->input = &input;
          director->mixer = &device.mixer();
          DirectorDisplay& display = director->display;
          display.showWarmUpPanel = [this] { warmUpPanel = true; };
          display.hideWarmUpPanel = [this] { warmUpPanel = false; };
          display.showGameOver = [this](RunEndReason reason) {
            gameOverPanel = isVictory(reason) ? "victory" : "defeat";
            endReasons.push_back(reason);
          };
          display.showComboLost = [this] { ++comboLostPopups; };
          display.hideGameOver = [this] { gameOverPanel.clear(); };
          display.showResults = [this] { resultsPanel = true; };
          display.hideResults = [this] { resultsPanel = false; };
          // The first flag stops spawning, the second says whether only spawning stops. The tests
          // meet {true, false} in the warm-up, with the enemies frozen too, {true, true} near the
          // song's end and {false, false} when play is free.
          director->spawner.setSpawnState = [this](bool stopped, bool onlySpawn) {
            spawnStates.push_back({stopped, onlySpawn});
          };
          director->spawner.beatStep = [this] { ++beatSteps; };
          director->combat.setUpDownLocked = [this](bool locked) { upDownLocked = locked; };
          director->combat.setFighterAnimationSpeed = [this](float speed) { animationSpeed = speed; };
        }});
    ASSERT_TRUE(engine.scenes().loadScene(SceneNames::battle));
    dojo::test::runFramesUntil([this] { engine.runFrame(frame); }, [this] { return director->timerRunning; });
    ASSERT_TRUE(director->timerRunning) << "the track never became ready";
  }

  // Frames until the condition holds (at most `limit`); the number run.
  std::int64_t runUntil(const std::function<bool()>& condition, std::int64_t limit = 20000) {
    // The default limit of 20000 frames is 156.25 s of game time, far beyond the longest track
    // here, so a condition that never holds ends the wait instead of hanging. Callers that check
    // timing multiply the returned count by the frame length.
    return engine.runHeadless(frame, limit, condition);
  }
  // Runs until the next beat tick (the beat timer falls back by a beat).
  std::int64_t runToTick() {
    // Compares the timer with its value one frame earlier; the tick subtracts a beat, so the first
    // fall marks it. Starting from the current value keeps a tick that has already happened from
    // counting.
    float last = director->beatTimer;
    return runUntil([&] {
      const bool ticked = director->beatTimer < last;
      last = director->beatTimer;
      return ticked;
    });
  }
  // The cast drops a part frame: 2.6 s is 332.8 frames and runs 332.
  void runSeconds(double seconds) { engine.runHeadless(frame, static_cast<std::int64_t>(seconds / frame)); }
  void passWarmUp() {
    runUntil([this] { return director->warmUpActive; }, 4);
    for (int i = 0; i < LevelDirector::warmUpHitsNeeded; ++i) director->addWarmUpHit();
  }
  // Combo 5, an action, then a beat with none; the combo after its tick.
  int comboAfterSilentBeat(bool resynced) {
    startLevel(120, 8);
    passWarmUp();
    director->combo = 5;
    // Called for its side effect: it notes an action in the current beat, which carries the combo
    // of 5 over the first tick. Its answer is not needed.
    director->isActionOnBeat();
    runToTick();
    EXPECT_EQ(director->combo, 5);  // an action came during this beat
    // Set only after the first tick, since a tick clears the flag. The second tick then meets a
    // beat with no action: the combo falls to 1, or stays 5 if the flag is set.
    director->beatResynced = resynced;
    runToTick();
    return director->combo;
  }
  // A 3 s song played to its end, then the closing wait.
  void endSong(bool warmedUp) {
    startLevel(120, 3);
    if (warmedUp) passWarmUp();
    runUntil([this] { return !gameOverPanel.empty(); });
    // Saved here because hiding the banner clears gameOverPanel before the calling test can look
    // at it.
    outcome = gameOverPanel;
    EXPECT_TRUE(director->gameOverShown);
    EXPECT_FALSE(director->timerRunning);
    EXPECT_EQ(spawnStates.back(), std::make_pair(true, true));  // spawning stopped near the end
    EXPECT_FALSE(resultsPanel);
    runSeconds(2.6);
    EXPECT_TRUE(gameOverPanel.empty());
    EXPECT_TRUE(resultsPanel);
    EXPECT_TRUE(director->resultsShown && !director->gameOverShown);
  }

  platform::test::TempFolder folder;
  platform::Preferences preferences{folder / "preferences.db"};
  platform::HeadlessAudioDevice device;
  platform::Input input;
  // What the display shows: the warm-up and results panels, the game-over banner's outcome.
  bool warmUpPanel = false;
  bool resultsPanel = false;
  std::string gameOverPanel;             // "victory", "defeat", or empty while hidden
  std::string outcome;                   // the banner endSong saw
  std::vector<RunEndReason> endReasons;  // as the banner was shown them
  int comboLostPopups = 0;
  std::vector<std::pair<bool, bool>> spawnStates;
  int beatSteps = 0;
  bool upDownLocked = false;
  float animationSpeed = 0;
  // Whether the analyzer's own detected beats reach the director (or only the test's).
  bool analyzerBeats = false;
  platform::Engine engine;  // last: unloads the scene while everything it points at is alive
  // Owned by the scene and set while it is built: null until startLevel has run, and valid across
  // restartLevel, which keeps the same objects.
  LevelDirector* director = nullptr;
  analysis::RhythmEventProvider* provider = nullptr;
};

// Custom tracks: a level at `bpm` past its start pause, detected beats raised by the test.
class BeatSyncTest : public LevelDirectorTest {
 protected:
  // The 30 s track leaves room for the eight beats of start pause, 4 s at 120 bpm and 8 s at 60,
  // and for the checks after it without reaching the end.
  void startCustom(float bpm) {
    startLevel(bpm, 30, true);
    runUntil([this] { return !director->introRunning; });
  }
  // The same level again from its start pause, for the next case of a table.
  void restartCustom() {
    director->restartLevel();
    runUntil([this] { return !director->introRunning; });
  }
  // A detected beat of `bpm` arriving when the clock is `at` beats into its beat.
  void detect(float at, float bpm) {
    // The clock is placed by hand and the handlers run inside raise, so no frame passes in
    // between: detect(0.5f, 120) on a 120 bpm level puts the timer at 0.25 s and is judged there.
    director->beatTimer = at * director->beatDuration;
    provider->onBeat.raise(analysis::Beat{.length = 0, .bpm = bpm, .index = 0});
  }
  // A beat tick with the streak and cooldown given; whether it armed a resynchronisation.
  bool tickArms(int streak, int cooldown) {
    director->syncStreak = streak;
    director->resyncCooldown = cooldown;
    runToTick();
    return director->resyncArmed;
  }
};

TEST_F(LevelDirectorTest, StoredSettingsAreAppliedAtSceneStart) {
  // All settings are stored before startLevel because the director reads them as the scene starts.
  // The delay of 120 becomes 0.12; the volumes 0 and 1 reach the mixer as -80 and 0.
  ASSERT_TRUE(preferences.setFloat("InputDelay", 120));
  ASSERT_TRUE(preferences.setFloat("SoundVolume", 0));
  ASSERT_TRUE(preferences.setFloat("MusicVolume", 1));
  ASSERT_TRUE(preferences.setString("Gamepad", "true"));
  platform::log::startCapture();
  startLevel(120, 6);
  platform::log::stopCapture();
  EXPECT_FLOAT_EQ(director->inputDelay, 0.12f);
  EXPECT_TRUE(platform::log::capturedContains("Input delay value: 120"));
  EXPECT_EQ(device.mixer().getFloat("Hit1"), -80.0f);
  EXPECT_EQ(device.mixer().getFloat("Music"), 0.0f);
  EXPECT_EQ(preferences.getString("Gamepad"), "false");  // no controller connected
  EXPECT_FLOAT_EQ(director->beatDuration, 0.5f);
  EXPECT_TRUE(platform::log::capturedContains("Manual level loading"));
}

TEST_F(LevelDirectorTest, TheTickFiresAtNinetyEightPercentOfABeat) {
  startLevel(120, 6);
  // 1/128 s frames: 0.484 s is not yet past 0.49 s, 0.492 s is; a tick on the whole beat
  // would come two frames later.
  EXPECT_EQ(runToTick(), 63);
  // The tick fires early but takes off a whole beat, so the timer goes slightly negative:
  // 0.4921875 - 0.5 = -0.0078125. Subtracting 0.49 instead would make each beat short and let the
  // clock drift from the music.
  EXPECT_FLOAT_EQ(director->beatTimer, 63 * static_cast<float>(frame) - 0.5f);
}

TEST_F(LevelDirectorTest, TheStartPauseCountsInFourBeats) {
  startLevel(120, 8);
  const double elapsed = static_cast<double>(runUntil([this] { return !director->introRunning; })) * frame;
  EXPECT_NEAR(elapsed, 2.0, frame);
  EXPECT_EQ(beatSteps, 0);  // no spawner beat during the count-in
}

TEST_F(LevelDirectorTest, TheStartPauseOfACustomTrackCountsInEightBeats) {
  startLevel(120, 8, true);
  const double elapsed = static_cast<double>(runUntil([this] { return !director->introRunning; })) * frame;
  EXPECT_NEAR(elapsed, 4.0, frame);
}

TEST_F(LevelDirectorTest, ACustomTracksTempoSetsTheFightersAnimationSpeedWhenTheTrackIsReady) {
  startLevel(100, 4, true);
  EXPECT_FLOAT_EQ(animationSpeed, 0.8f);  // the designed pace is 125 bpm
}

TEST_F(LevelDirectorTest, MultiplierFollowsTheCombo) {
  startLevel(120, 6);
  struct Case {
    int combo;
    int level;
    float bar;
  };
  // Levels begin at combos 10, 25, 50, 100 and 200, and the bar shows how far the combo has come
  // from one threshold to the next: 24 is (24 - 10) / (25 - 10) = 14/15. At the top level there is
  // no next threshold and the bar stays full.
  const Case cases[] = {{1, 1, 0.1f},    {9, 1, 0.9f},   {10, 2, 0}, {24, 2, 14 / 15.0f},
                        {25, 3, 0},      {49, 3, 0.96f}, {50, 4, 0}, {100, 5, 0},
                        {199, 5, 0.99f}, {200, 6, 1},    {999, 6, 1}};
  for (const Case& c : cases) {
    director->combo = c.combo;
    director->updateMultiplier();
    EXPECT_EQ(director->multiplierLevel, c.level) << c.combo;
    EXPECT_NEAR(director->multiplierProgress, c.bar, 1e-5) << c.combo;
  }
}

TEST_F(LevelDirectorTest, AWholeBeatWithoutActionBreaksTheCombo) {
  EXPECT_EQ(comboAfterSilentBeat(false), 1);
}

TEST_F(LevelDirectorTest, AResynchronisedBeatKeepsTheCombo) {
  EXPECT_EQ(comboAfterSilentBeat(true), 5);
  EXPECT_FALSE(director->beatResynced);
}

TEST_F(LevelDirectorTest, SixStrikesEndTheWarmUpAndAFailureStartsItAgain) {
  startLevel(120, 6);
  runUntil([this] { return director->warmUpActive; }, 4);
  ASSERT_TRUE(director->warmUpActive);
  EXPECT_TRUE(warmUpPanel);
  EXPECT_TRUE(upDownLocked);
  ASSERT_FALSE(spawnStates.empty());
  EXPECT_EQ(spawnStates.back(), std::make_pair(true, false));  // no spawns, enemies frozen

  // Five hits stop one short of the six needed. A failure then takes the count to 0 but leaves the
  // warm-up running, so a full six are needed afterwards.
  for (int i = 0; i < 5; ++i) director->addWarmUpHit();
  EXPECT_EQ(director->warmUpHits, 5);
  director->breakCombo(false);
  EXPECT_EQ(director->warmUpHits, 0);
  EXPECT_TRUE(director->warmUpActive);

  for (int i = 0; i < 6; ++i) director->addWarmUpHit();
  EXPECT_FALSE(director->warmUpActive);
  EXPECT_FALSE(warmUpPanel);
  EXPECT_FALSE(upDownLocked);
  EXPECT_EQ(spawnStates.back(), std::make_pair(false, false));
}

TEST_F(LevelDirectorTest, TheSongsEndDuringTheWarmUpIsADefeatForWantOfTheWarmUp) {
  endSong(false);
  EXPECT_EQ(outcome, "defeat");
  EXPECT_EQ(endReasons, std::vector<RunEndReason>{RunEndReason::WarmUpNotPassed});
  ASSERT_TRUE(director->runSummary().has_value());
  EXPECT_EQ(director->runSummary()->endReason, RunEndReason::WarmUpNotPassed);
  EXPECT_FALSE(director->runSummary()->victory);
  EXPECT_FALSE(preferences.hasKey("Level2Board"));
}

TEST_F(LevelDirectorTest, TheSongsEndAfterTheWarmUpIsAVictoryThatUnlocksTheNextLevel) {
  endSong(true);
  EXPECT_EQ(outcome, "victory");
  EXPECT_EQ(endReasons, std::vector<RunEndReason>{RunEndReason::SongCompleted});
  EXPECT_EQ(director->runSummary()->endReason, RunEndReason::SongCompleted);
  EXPECT_EQ(preferences.getString("Level2Board"), "true");
}

TEST_F(LevelDirectorTest, TheFightersDeathIsADefeatForLostHealth) {
  startLevel(120, 8);
  passWarmUp();
  // Ends the run directly, long before the 8 s song is over, so the reason cannot come from the
  // song's end. The summary exists only after the closing wait, hence the frames that follow.
  director->finishDefeat();
  runSeconds(2.6);
  EXPECT_EQ(endReasons, std::vector<RunEndReason>{RunEndReason::HealthLost});
  ASSERT_TRUE(director->runSummary().has_value());
  EXPECT_EQ(director->runSummary()->endReason, RunEndReason::HealthLost);
  EXPECT_FALSE(director->runSummary()->victory);
}

TEST_F(LevelDirectorTest, ComboLostShowsOnlyForAComboOfTwoOrMore) {
  startLevel(120, 8);
  passWarmUp();
  runUntil([this] { return !director->introRunning; });
  struct Case {
    int combo;
    bool popup;
  };
  const Case cases[] = {{1, false}, {2, true}, {9, true}};
  for (const Case& c : cases) {
    director->combo = c.combo;
    const int before = comboLostPopups;
    director->breakCombo(true);
    EXPECT_EQ(comboLostPopups - before, c.popup ? 1 : 0) << c.combo;
    EXPECT_EQ(director->combo, 1);
  }
  // A restart drops the combo without calling it lost.
  director->combo = 7;
  director->restartLevel();
  // Still the two popups from the combos 2 and 9 in the table; the restart's 7 adds none.
  EXPECT_EQ(comboLostPopups, 2);
}

TEST_F(LevelDirectorTest, TheStartPauseTicksAreCountedForTheCountIn) {
  startLevel(120, 8);
  EXPECT_EQ(director->startPauseLength(), LevelDirector::startPauseBeats);
  EXPECT_EQ(director->startPauseTicks, 0);
  std::vector<int> ticks;
  // Each pass runs to a tick and records the count. At 120 bpm the first four ticks fall just
  // before 0.5, 1, 1.5 and 2 s, all inside the 2 s pause, so a fifth pass starts; its tick comes
  // after the pause and leaves the count at 4.
  while (director->introRunning) {
    runToTick();
    ticks.push_back(director->startPauseTicks);
  }
  // One a beat; the fourth ticks just before the pause ends, then they stop.
  EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 4}));
  EXPECT_GT(director->beatCount, 0);
  director->restartLevel();
  EXPECT_EQ(director->startPauseTicks, 0);
}

TEST_F(LevelDirectorTest, TheClosingSequenceSummarisesTheRunFromTheSetupAndTheFight) {
  std::vector<RunSummary> rewarded, shown;
  startLevel(120, 3);
  director->setup.difficulty = Difficulty::Hard;
  director->setup.levelName = "Level1";
  director->setup.leaderboardName = "Level1Board";
  director->setup.expReward = 25;
  director->combat.fighterScore = [] { return 120; };
  director->combat.damageTaken = [] { return 2; };
  director->results.rewardExperience = [&](const RunSummary& run) { rewarded.push_back(run); };
  director->results.fillResults = [&](const RunSummary& run) { shown.push_back(run); };
  passWarmUp();
  runUntil([this] { return director->gameOverShown; });
  // With the banner up the reward has already had its summary, but the director's own is stored
  // only when the results appear.
  EXPECT_FALSE(director->runSummary().has_value());
  ASSERT_EQ(rewarded.size(), 1u);  // the reward comes with the banner
  EXPECT_TRUE(rewarded[0].victory);
  EXPECT_EQ(rewarded[0].expReward, 25);

  ++director->misses;  // a press under the banner still counts
  // Replaces whatever the run recorded with two known timings. Their mean is (-10 + 30) / 2 = 10
  // ms, and both lie 20 ms from it, so the spread is 20 ms. The refused action counts as well,
  // giving two timed actions.
  director->actionTimings = {
      {.songTime = 1, .kind = ActionKind::Left, .accepted = true, .offsetSeconds = -0.01f},
      {.songTime = 2, .kind = ActionKind::Up, .accepted = false, .offsetSeconds = 0.03f}};
  runSeconds(2.6);
  ASSERT_TRUE(director->runSummary().has_value());
  const RunSummary& run = *director->runSummary();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].misses, run.misses);
  // One more than in the rewarded run: the summary is made afresh for the results instead of
  // reusing the one from the banner.
  EXPECT_EQ(run.misses, rewarded[0].misses + 1);
  EXPECT_TRUE(run.victory);
  EXPECT_EQ(run.difficulty, Difficulty::Hard);
  EXPECT_EQ(run.levelName, "Level1");
  EXPECT_EQ(run.leaderboardName, "Level1Board");
  EXPECT_EQ(run.expReward, 25);
  EXPECT_EQ(run.score, 120);
  EXPECT_EQ(run.damage, 2);
  EXPECT_EQ(run.bpm, 120);
  EXPECT_EQ(run.songTime, director->songTime);
  EXPECT_EQ(run.beatsPlayed, director->beatCount);
  EXPECT_EQ(run.maxCombo, director->maxCombo);
  EXPECT_EQ(run.timedActions, 2);
  EXPECT_NEAR(run.offsetMeanMs, 10, 1e-3);
  EXPECT_NEAR(run.offsetSpreadMs, 20, 1e-3);

  director->restartLevel();
  EXPECT_FALSE(director->runSummary().has_value());
}

TEST_F(LevelDirectorTest, AnEnteredCustomScoreNamesTheRunsLeaderboard) {
  std::vector<RunSummary> submitted;
  startLevel(120, 3, true);
  director->setup.difficulty = Difficulty::Normal;
  // The callback sees the run before a leaderboard is known; the name in the entry it returns goes
  // into both the stored summary and the setup.
  director->results.submitCustomScore = [&](const RunSummary& run) {
    submitted.push_back(run);
    CustomScoreSubmission entry;
    entry.sessionLeaderboardName = "CustomLeaderboard_111-120bpm";
    return entry;
  };
  passWarmUp();
  runUntil([this] { return director->runSummary().has_value(); });
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_TRUE(submitted[0].isCustomTrack);
  EXPECT_EQ(submitted[0].leaderboardName, "");
  EXPECT_EQ(director->runSummary()->leaderboardName, "CustomLeaderboard_111-120bpm");
  // A restart's run starts from the entered leaderboard, as the session does.
  EXPECT_EQ(director->setup.leaderboardName, "CustomLeaderboard_111-120bpm");
}

TEST_F(LevelDirectorTest, PauseStopsTheClockAndTheMusic) {
  startLevel(120, 8);
  runUntil([this] { return !director->introRunning; });
  runSeconds(0.3);
  director->togglePauseButton();
  const float songTime = director->songTime;
  const float beatTimer = director->beatTimer;
  runSeconds(1);
  EXPECT_EQ(director->songTime, songTime);
  EXPECT_EQ(director->beatTimer, beatTimer);
  EXPECT_FALSE(director->analyzer->isPlaying());
  director->togglePauseButton();
  runSeconds(0.1);
  EXPECT_GT(director->songTime, songTime);
  EXPECT_TRUE(director->analyzer->isPlaying());
}

TEST_F(LevelDirectorTest, ThePauseMenuPausesTheLevelAndARestartClosesIt) {
  startLevel(120, 8);
  std::vector<bool> menu;
  director->display.showPauseMenu = [&] { menu.push_back(true); };
  director->display.hidePauseMenu = [&] { menu.push_back(false); };
  director->togglePauseMenu();
  EXPECT_TRUE(director->paused && director->pauseMenuShown);
  director->togglePauseMenu();
  EXPECT_FALSE(director->paused || director->pauseMenuShown);
  director->openPauseMenu();
  director->restartLevel();
  EXPECT_FALSE(director->paused || director->pauseMenuShown);
  EXPECT_EQ(menu, (std::vector<bool>{true, false, true, false}));
}

TEST_F(LevelDirectorTest, TheDeathSlowdownWindsTheDistortionUpAndClearsItAtTheEnd) {
  startLevel(120, 8);
  std::vector<float> strengths;
  director->display.setDistortion = [&](float strength) { strengths.push_back(strength); };
  director->startDeathSlowdown();
  runSeconds(2.5);
  // Cleared, then a step of 0.05 for each of the 39 pitch steps below 0.8, cleared again.
  ASSERT_EQ(strengths.size(), 41u);
  EXPECT_EQ(strengths.front(), 0);
  EXPECT_NEAR(strengths[39], 39 * 0.05f, 1e-4);
  // The last entry is the final clearing to 0, which would break the ascending order, so it is
  // left out.
  EXPECT_TRUE(std::is_sorted(strengths.begin(), strengths.end() - 1));
  EXPECT_EQ(strengths.back(), 0);
  EXPECT_EQ(director->distortion, 0);
  EXPECT_FALSE(director->analyzer->isPlaying());
}

TEST_F(LevelDirectorTest, LoopSongRestartsTheSongInsteadOfEnding) {
  startLevel(120, 3);
  director->loopSong = true;
  passWarmUp();
  runUntil([this] { return !director->introRunning; });
  runSeconds(3.2);
  EXPECT_LT(director->songTime, 0.5f);
  EXPECT_TRUE(director->timerRunning);
  EXPECT_FALSE(!gameOverPanel.empty() || resultsPanel);
  EXPECT_TRUE(director->analyzer->isPlaying());
}

TEST_F(LevelDirectorTest, RestartReturnsToTheCountInWithTheWarmUp) {
  startLevel(120, 3);
  passWarmUp();
  // Restarting while the banner is up catches the closing sequence halfway; the 3 s run below
  // would outlast its wait and show the results if it were still going.
  runUntil([this] { return !gameOverPanel.empty(); });
  director->kills = 4;
  director->restartLevel();
  EXPECT_TRUE(director->introRunning);
  EXPECT_TRUE(gameOverPanel.empty());
  EXPECT_FALSE(director->gameOverShown);
  EXPECT_EQ(director->kills, 0);
  EXPECT_EQ(director->songTime, 0);
  runSeconds(3);  // the closing sequence that was running must not show the results
  EXPECT_FALSE(resultsPanel);
  EXPECT_FALSE(director->resultsShown);
  EXPECT_TRUE(director->warmUpActive);
}

}  // namespace
}  // namespace dojo::session

namespace dojo::session {
namespace {

TEST_F(BeatSyncTest, ADetectedBeatNearTheClocksBeatAgreesAndOneBetweenLowersTheStreak) {
  startCustom(120);
  struct Case {
    int streak;
    float at;  // of a beat
    int after;
  };
  // Beats at 0.1 and 0.9 lie close to a clock beat and add 1 to the streak; the others fall
  // between and take off 3, but stop at 0: 4 becomes 1, 2 becomes 0.
  const Case cases[] = {{4, 0.1f, 5}, {4, 0.9f, 5}, {4, 0.5f, 1}, {2, 0.5f, 0}, {0, 0.3f, 0}, {0, 0.7f, 0}};
  for (const Case& c : cases) {
    director->syncStreak = c.streak;
    detect(c.at, 120);
    EXPECT_EQ(director->syncStreak, c.after) << c.streak << " at " << c.at;
  }
  EXPECT_EQ(director->detectedBeats, 6);
  EXPECT_EQ(director->agreeingBeats, 2);
}

TEST_F(BeatSyncTest, ATickArmsAResyncWhileTheStreakIsAtMostSevenAndTheCooldownHasRunOut) {
  struct Case {
    int streak;
    int cooldown;  // before the tick, which counts it down first
    bool arms;
  };
  // Each pair sits on both sides of a limit. A streak of 7 arms and 8 does not; a cooldown of 1 is
  // counted down to 0 and arms, while 2 only reaches 1.
  const Case cases[] = {{7, 0, true}, {8, 0, false}, {0, 1, true}, {0, 2, false}};
  startCustom(120);
  for (const Case& c : cases) {
    EXPECT_EQ(tickArms(c.streak, c.cooldown), c.arms) << c.streak << " cooldown " << c.cooldown;
    // One handler weighs agreement all the time; arming adds a second that does the snap. The
    // restart below takes it off again, so the next case starts from one.
    EXPECT_EQ(provider->onBeat.handlerCount(), c.arms ? 2u : 1u);
    restartCustom();
  }
}

TEST_F(BeatSyncTest, TheSnapZeroesTheClockOnceAndItsBeatKeepsTheCombo) {
  startCustom(120);
  ASSERT_TRUE(tickArms(0, 0));
  director->combo = 5;
  director->actionsThisBeat = 2;
  detect(0.5f, 120);
  EXPECT_EQ(director->beatTimer, 0);
  EXPECT_TRUE(director->beatResynced);
  EXPECT_EQ(director->actionsThisBeat, 0);
  EXPECT_EQ(director->resyncs, 1);
  EXPECT_FALSE(director->resyncArmed);
  EXPECT_EQ(director->resyncCooldown, 10);
  EXPECT_EQ(provider->onBeat.handlerCount(), 1u);  // agreement only, until the next arming
  detect(0.5f, 120);
  EXPECT_EQ(director->beatTimer, 0.5f * director->beatDuration);  // no second snap
  EXPECT_EQ(director->resyncs, 1);
  runToTick();  // the snapped beat: no action, yet the combo holds
  EXPECT_EQ(director->combo, 5);
  EXPECT_FALSE(director->beatResynced);
  runToTick();  // the next silent beat breaks it
  EXPECT_EQ(director->combo, 1);
}

TEST_F(BeatSyncTest, TheAnalyzersFirstDetectedBeatAfterTheStartPauseSnapsTheClock) {
  // Has to be set before the level starts, because the scene's build step reads it when it enables
  // the provider.
  analyzerBeats = true;
  startCustom(120);
  runToTick();
  EXPECT_TRUE(director->resyncArmed);  // the streak starts at 0
  // The limit is 2 s, four beats of the click track, since the frame on which the analyzer reports
  // a beat is not known beforehand.
  runUntil([this] { return director->resyncs == 1; }, 256);
  EXPECT_EQ(director->resyncs, 1);
  EXPECT_FALSE(director->resyncArmed);
  EXPECT_GE(director->detectedBeats, 1);
}

TEST_F(BeatSyncTest, ARestartDropsTheArmedResyncAndTheStreak) {
  startCustom(120);
  ASSERT_TRUE(tickArms(0, 0));
  director->syncStreak = 5;
  director->restartLevel();
  EXPECT_FALSE(director->resyncArmed);
  EXPECT_EQ(director->syncStreak, 0);
  EXPECT_EQ(provider->onBeat.handlerCount(), 1u);
  detect(0.5f, 120);  // weighed, not snapped
  EXPECT_EQ(director->resyncs, 0);
  runUntil([this] { return !director->introRunning; });
  EXPECT_TRUE(tickArms(0, 0));  // arms again after the new start pause
}

TEST_F(BeatSyncTest, AtHalfTheDetectedTempoEverySecondDetectedBeatCounts) {
  struct Case {
    float detectedBpm;
    int streak;  // after beats at 0.05, 0.5, 0.95, 0.5 of the clock's beat
    int weighed;
  };
  // At twice the clock's tempo the beats at 0.05 and 0.95 are weighed and both at 0.5 are skipped,
  // so the streak reaches 2. At equal tempo all four are weighed and the streak goes 1, 0, 1, 0.
  const Case cases[] = {{120, 2, 2}, {60, 0, 4}};
  startCustom(60);
  for (const Case& c : cases) {
    for (float at : {0.05f, 0.5f, 0.95f, 0.5f}) detect(at, c.detectedBpm);
    EXPECT_EQ(director->syncStreak, c.streak) << c.detectedBpm;
    EXPECT_EQ(director->detectedBeats, c.weighed) << c.detectedBpm;
    restartCustom();
  }
}

TEST_F(BeatSyncTest, AtHalfTheDetectedTempoAResyncSnapsOnlyOntoTheClocksBeats) {
  startCustom(60);
  ASSERT_TRUE(tickArms(0, 0));
  detect(0.3f, 120);  // the first detected beat: the count starts here
  EXPECT_EQ(director->resyncs, 1);
  ASSERT_TRUE(tickArms(0, 0));
  detect(0.5f, 120);  // between two beats of the clock
  EXPECT_EQ(director->resyncs, 1);
  EXPECT_TRUE(director->resyncArmed);
  // The count since the first beat decides, not the place in the clock's beat: this third detected
  // beat is the second that counts, so it snaps even at 0.4.
  detect(0.4f, 120);
  EXPECT_EQ(director->resyncs, 2);
}

TEST_F(BeatSyncTest, TheLookAheadAveragesTheNextThirtyFramesAndFewerAtTheEnd) {
  startLevel(120, 3, true);
  const int total = director->analyzer->totalFrames();
  std::vector<float> ramp(static_cast<std::size_t>(total));
  // Each frame's value is its own index, so the mean reveals which frames were averaged: 100 to
  // 129 give 114.5.
  for (int i = 0; i < total; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i);
  director->analysis = analysis::AnalysisData{.magnitudeSmooth = analysis::ListView<float>(ramp)};
  // The mean of frames from ... to - 1 of the ramp.
  const auto expected = [](int from, int to) { return static_cast<float>(from + to - 1) / 2; };

  runSeconds(0.5);
  int from = director->analyzer->currentFrame();
  ASSERT_LT(from + 30, total - 1);
  EXPECT_EQ(director->averageMagnitudeAhead(), expected(from, from + 30));

  // Fewer than 30 frames are left here, so the window is cut short. It stops before the last
  // frame, since the range excludes total - 1.
  runUntil([&] { return director->analyzer->currentFrame() > total - 20; });
  from = director->analyzer->currentFrame();
  ASSERT_GT(from, total - 20);
  EXPECT_EQ(director->averageMagnitudeAhead(), expected(from, total - 1));

  // Without analysis data there is no value at all, which callers can tell from a magnitude of 0.
  director->analysis.reset();
  EXPECT_EQ(director->averageMagnitudeAhead(), std::nullopt);
}

}  // namespace
}  // namespace dojo::session
