/*
 * Plays the tutorial without a window and checks how its lessons start, end and are retried, along
 * with its hint texts, its music sweep, its scene data and the autoplay command. Tests that need
 * the whole scene use TutorialRig, which owns the host, the preferences and the services, and
 * whose RigInput passes on the bot's input or just the keys a test queues. Such a test lets the
 * bot play up to a certain wait, takes over by clearing botPlays, and then steps frames by hand.
 * The level director, the spawner and the language are reached through static access, so tests
 * that change the language set it up again at their end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/BattleControls.h"
#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "app/GameHost.h"
#include "app/TutorialAutoplay.h"
#include "app/TutorialBot.h"
#include "app/TutorialScene.h"
#include "app/TutorialSceneData.h"
#include "combat/SpawnDirector.h"
#include "frontend/LanguageInfo.h"
#include "frontend/LocalizationManager.h"
#include "frontend/TextTemplate.h"
#include "frontend/TutorialDirector.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"
#include "session/GameSession.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"
#include "support/RunUntil.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using frontend::LocalizationManager;
using frontend::TutorialDirector;
using frontend::TutorialWait;
using platform::KeyCode;
using platform::test::TempFolder;
using session::SceneNames;

// Input for the rig: the tutorial bot, with keys the test presses on top.
class RigInput final : public platform::InputSource {
 public:
  TutorialBot bot{BotKind::Perfect};
  // When false the bot is not polled at all, and the queued keys are the only input.
  bool botPlays = true;
  std::vector<KeyCode> press;  // pressed on the next frame, released on the one after

  // Builds one frame of input: first the bot's part or an empty frame, then the releases, then the
  // new presses.
  void pollFrame(platform::Input& input) override {
    if (botPlays) {
      bot.pollFrame(input);
    } else {
      input.beginFrame();
    }
    // Releases go first, so a key queued on two frames in a row goes up and down again and counts
    // as a second press.
    for (KeyCode key : released_) input.apply(platform::KeyEvent{key, false});
    released_ = std::move(press);
    // A moved-from vector may hold anything, so it is emptied explicitly. Keys left in it would be
    // pressed again on the next frame.
    press.clear();
    for (KeyCode key : released_) input.apply(platform::KeyEvent{key, true});
  }

 private:
  // Keys that went down on the last polled frame and go up on the next one.
  std::vector<KeyCode> released_;
};

// The Tutorial scene headless, started as the main menu's button starts it.
struct TutorialRig {
  // `stored` goes into the preferences before the tutorial starts.
  explicit TutorialRig(bool start = true, std::vector<std::pair<std::string, std::string>> stored = {})
      : preferences(folder / "prefs.db") {
    for (const auto& [key, value] : stored) (void)preferences.setString(key, value);
    auto source = std::make_unique<RigInput>();
    // The host takes ownership of the source on the next line. This plain pointer lets tests steer
    // it and is valid only as long as the host lives.
    input = source.get();
    host = GameHost::create({.headless = true, .skipDrawing = true}, std::move(source));
    services = std::make_unique<BattleServices>(
        BattleServices{host->engine(), preferences, host->input(), host->audio().mixer()});
    // Each rig analyses into its own folder, so no test finds results left by another.
    services->analysisCache = folder / "cache";
    services->touchControls = &host->touchControls();
    registerBattleScenes(*services);
    registerTutorialScene(*services);
    // An empty scene under the main menu's name is enough: the tutorial needs somewhere to go, and
    // the tests look only at the active scene's name.
    engine().scenes().registerScene(std::string(SceneNames::mainMenu), {[](platform::Scene&) {}});
    // Looked up anew on each call, because the director exists only while the tutorial scene is
    // active. The lambda keeps the rig's address, so the rig must stay where it was built.
    input->bot.tutorial = [this] { return tutorialOrNull(); };
    // With start false a test can change the services first and call startTutorial itself.
    if (start) started = startTutorial(*services, songs);
  }
  platform::Engine& engine() { return host->engine(); }
  // Null while the active scene has no tutorial, which is so before it has loaded and after it has
  // been left.
  TutorialDirector* tutorialOrNull() {
    platform::Object* object = engine().scenes().activeScene().find("Tutorial");
    return object != nullptr ? object->getComponent<TutorialDirector>() : nullptr;
  }
  // Does not check for null, so conditions that run from the first frame on test tutorialOrNull
  // first.
  TutorialDirector& tutorial() { return *tutorialOrNull(); }
  session::LevelDirector& director() { return *session::LevelDirector::instance(); }
  // Frames until the condition holds after one; false when it never did.
  bool runUntil(const std::function<bool()>& done, const std::function<void()>& afterFrame = {}) {
    // afterFrame is part of the step, so it also sees the frame on which the condition comes true.
    return test::runFramesUntil(
        [&] {
          engine().runFrame(GameHost::headlessFrameSeconds);
          if (afterFrame) afterFrame();
        },
        done, std::chrono::seconds(240));
  }
  void runSeconds(double seconds) {
    // The division is cut to a whole number, so a time that is not a multiple of the frame length
    // runs slightly short.
    for (int i = 0; i < static_cast<int>(seconds / GameHost::headlessFrameSeconds); ++i)
      engine().runFrame(GameHost::headlessFrameSeconds);
  }

  // Members are destroyed in reverse order. Declared first, the folder outlives the preferences
  // and the cache that keep files in it.
  TempFolder folder;
  platform::Preferences preferences;
  RigInput* input = nullptr;
  std::unique_ptr<GameHost> host;
  // Declared after the host and so destroyed before it, as it is built from the host's engine,
  // input and mixer.
  std::unique_ptr<BattleServices> services;
  CatalogSongCache songs;
  platform::Status started;
};

TEST(Tutorial, ARightStrikeDuringTheCooldownDoesNotContinue) {
  TutorialRig rig;
  ASSERT_TRUE(rig.started) << rig.started.error();
  // Switched off before the first frame, so nothing but the test's own key can end the wait.
  rig.input->botPlays = false;
  ASSERT_TRUE(rig.runUntil([&] { return rig.tutorialOrNull() && rig.tutorial().step == 1; }));
  EXPECT_TRUE(rig.tutorial().inputCooldown);
  rig.input->press = {KeyCode::RightArrow};
  rig.runSeconds(0.1);
  EXPECT_EQ(rig.tutorial().wait, TutorialWait::IntroStrike) << "ignored during the cooldown";
  // Together with the 0.1 s already played this goes past the end of the cooldown.
  rig.runSeconds(TutorialDirector::cooldownSeconds);
  EXPECT_FALSE(rig.tutorial().inputCooldown);
  // The same key as before is now accepted, which shows that the first press was ignored for its
  // timing alone.
  rig.input->press = {KeyCode::RightArrow};
  rig.runSeconds(0.1);
  EXPECT_EQ(rig.tutorial().wait, TutorialWait::Combo);
  EXPECT_TRUE(rig.tutorial().panels.comboHint->visible);
  EXPECT_FALSE(rig.tutorial().panels.intro->visible);
}

// Plays through with the bot, checking on every frame: lesson 1 ends on the frame the combo
// reaches 20, every kill goal is strict and counted from its lesson's start, the flag is
// stored before the completion panel is left, and the run ends at the main menu.
TEST(Tutorial, TheBotPlaysThroughAndEveryGoalHoldsOnItsFrame) {
  TutorialRig rig;
  ASSERT_TRUE(rig.started) << rig.started.error();
  struct Goal {
    int lesson, goal;
  };
  // The goals are strict: {2, 9} means that lesson 2 ends with the tenth kill, so the frame before
  // its end still shows 9.
  const Goal goals[] = {{2, 9}, {4, 5}, {42, 4}, {5, 10}};
  // The state of the previous frame, stored at the end of each check, so that a change can be
  // compared with what came just before it.
  int lastStep = 0, lastKills = 0, lastCombo = 0;
  bool flagBeforeLeaving = false;
  std::vector<std::string> problems;
  auto check = [&] {
    TutorialDirector* tutorial = rig.tutorialOrNull();
    if (tutorial == nullptr) return;
    const int kills = rig.director().kills, combo = rig.director().combo;
    // With a goal of 20, the frame on which the combo goes from 19 to 20 must already find the
    // tutorial in lesson 2.
    if (lastStep == 1 && lastCombo < TutorialDirector::comboGoal && combo >= TutorialDirector::comboGoal &&
        tutorial->step != 2)
      problems.push_back("lesson 1 went on past the frame of combo 20");
    if (tutorial->step != lastStep) {
      for (const Goal& g : goals) {
        // One kill a beat: the frame before the lesson ended held exactly the goal.
        if (lastStep == g.lesson && lastKills != g.goal)
          problems.push_back("lesson " + std::to_string(g.lesson) + " ended after " +
                             std::to_string(lastKills) + " kills");
        // Runs on the first frame of the new lesson. Lesson 2 is exempt from starting at 0; its
        // count is tested only when it ends.
        if (tutorial->step == g.lesson && g.lesson != 2 && kills != 0)
          problems.push_back("lesson " + std::to_string(g.lesson) + " did not count from 0");
      }
    }
    // Overwritten on each frame of this wait, so what remains is the value on the last frame
    // before the panel was left.
    if (tutorial->wait == TutorialWait::CompletionStrike)
      flagBeforeLeaving = rig.preferences.getString("TutorialCompleted") == "true";
    lastStep = tutorial->step;
    lastKills = kills;
    lastCombo = combo;
  };
  ASSERT_TRUE(rig.runUntil([&] { return rig.engine().scenes().activeScene().name() == SceneNames::mainMenu; },
                           check));
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_TRUE(flagBeforeLeaving);
  EXPECT_EQ(rig.preferences.getString("TutorialCompleted"), "true");
}

TEST(Tutorial, RetryInLesson42RestartsLesson42AndTheRestartKeyOnlyRetriesWhileThePanelShows) {
  TutorialRig rig;
  ASSERT_TRUE(rig.started) << rig.started.error();
  // Waits for at least one kill, so that a count of 0 at the end can only come from the retry.
  ASSERT_TRUE(rig.runUntil([&] {
    return rig.tutorialOrNull() && rig.tutorial().wait == TutorialWait::Lesson42Kills &&
           rig.director().kills > 0;
  }));
  rig.input->botPlays = false;
  // Each start of a lesson adds an entry, retries included, so the size tells whether a retry took
  // place.
  const std::size_t started = rig.tutorial().lessonsStarted.size();
  const float songTime = rig.director().songTime;
  // The restart key without the panel: neither the lesson's retry nor the level's restart.
  rig.input->press = {KeyCode::Return};
  rig.runSeconds(0.1);
  EXPECT_EQ(rig.tutorial().lessonsStarted.size(), started);
  EXPECT_GT(rig.director().songTime, songTime) << "the level did not restart";

  // The pause menu's "Retry lesson" shows the panel; Return then retries lesson 42.
  platform::Object* stage = rig.engine().scenes().activeScene().find("Stage");
  ASSERT_NE(stage, nullptr);
  stage->getComponent<BattleControls>()->act("RetryLesson");
  EXPECT_TRUE(rig.tutorial().retryPanelShown());
  rig.input->press = {KeyCode::Return};
  rig.runSeconds(0.1);
  EXPECT_FALSE(rig.tutorial().retryPanelShown());
  // Exactly one new entry, and it is 42: the retry repeats this lesson and does not go back to
  // lesson 4.
  ASSERT_EQ(rig.tutorial().lessonsStarted.size(), started + 1);
  EXPECT_EQ(rig.tutorial().lessonsStarted.back(), 42);
  EXPECT_EQ(rig.tutorial().step, 42);
  EXPECT_EQ(rig.director().kills, 0);
}

TEST(Tutorial, TheHoldPauseFlagPausesTheFightAgainEveryFrame) {
  TutorialRig rig;
  ASSERT_TRUE(rig.started) << rig.started.error();
  ASSERT_TRUE(rig.runUntil(
      [&] { return rig.tutorialOrNull() && rig.tutorial().wait == TutorialWait::Lesson2InReach; }));
  auto* spawner = combat::SpawnDirector::instance();
  ASSERT_NE(spawner, nullptr);
  // Without the flag the fight must keep running, which shows that nothing else pauses it at this
  // point. The second pass then differs by the flag alone.
  for (const bool hold : {false, true}) {
    rig.tutorial().holdPause = hold;
    // Both values are set to a running fight, so if they are found stopped after the frames, the
    // tutorial has stopped them again.
    spawner->spawningStopped = false;
    spawner->enemySpeedFactor = 1;
    rig.runSeconds(0.05);
    EXPECT_EQ(spawner->spawningStopped, hold);
    EXPECT_FLOAT_EQ(spawner->enemySpeedFactor, hold ? 0.0f : 1.0f);
  }
}

TEST(Tutorial, TheHintMusicSweepsItsCutoffAndStopsAfterItsLastStep) {
  // A bare engine and mixer are enough here, and the test sets the frame length itself to get
  // exact points on the sweep.
  platform::Engine engine;
  platform::Mixer mixer(48000);
  auto& tutorial = engine.scenes().activeScene().createObject("Tutorial").addComponent<TutorialDirector>();
  tutorial.mixer = &mixer;
  engine.runFrame(0.05);
  struct Case {
    bool open;
    std::vector<float> cutoffs;  // after each 0.05 s frame
  };
  // The cutoff moves by 16000 in 0.12 s. Closing, it is at about 12333 after 0.05 s and 5667 after
  // 0.1 s; the third frame, at 0.15 s, is past the end and must give exactly the limit of 3000,
  // not overshoot it. Opening mirrors this with about 9667, 16333 and then 19000.
  const Case cases[] = {
      {false, {19000 - 16000 * 0.05f / 0.12f, 19000 - 16000 * 0.1f / 0.12f, 3000, 3000}},
      {true, {3000 + 16000 * 0.05f / 0.12f, 3000 + 16000 * 0.1f / 0.12f, 19000, 19000}},
  };
  // Both cases use the same director, so opening begins at the 3000 where closing ended.
  for (const Case& c : cases) {
    tutorial.sweep(c.open);
    for (std::size_t i = 0; i < c.cutoffs.size(); ++i) {
      engine.runFrame(0.05);
      EXPECT_NEAR(mixer.lowPassCutoff(), c.cutoffs[i], 1)
          << (c.open ? "opening" : "closing") << " frame " << i;
    }
    // Each direction has its own handle, which must be empty once the sweep is over. The fourth
    // cutoff shows that the value then stays put.
    EXPECT_FALSE(c.open ? tutorial.sweepOpen : tutorial.sweepClose) << "stopped after its last step";
  }
}

TEST(Tutorial, TheAutoplayHookCompletesWithThePerfectBotAndNotWithTheIdleOneTheSameEachRun) {
  const TutorialAutoplayOutcome first = runTutorialAutoplay({.bot = BotKind::Perfect, .seed = 4});
  ASSERT_TRUE(first.results) << first.error;
  EXPECT_TRUE(first.results->completed);
  // Lesson numbers are labels, not an order to compute with: 42 is played between 4 and 5.
  EXPECT_EQ(first.results->lessons, (std::vector<int>{1, 2, 3, 4, 42, 5}));
  EXPECT_EQ(first.results->scene, SceneNames::mainMenu);
  const TutorialAutoplayOutcome again = runTutorialAutoplay({.bot = BotKind::Perfect, .seed = 4});
  ASSERT_TRUE(again.results) << again.error;
  // Comparing the JSON covers all the reported values at once.
  EXPECT_EQ(tutorialResultsJson(*again.results), tutorialResultsJson(*first.results));

  const TutorialAutoplayOutcome idle = runTutorialAutoplay({.bot = BotKind::Idle, .seed = 4});
  ASSERT_TRUE(idle.results) << idle.error;
  EXPECT_FALSE(idle.results->completed);
  // The idle bot never gets beyond the first lesson, so the run ends only when its time is used
  // up, counted as 60 frames a second.
  EXPECT_EQ(idle.results->lessons, std::vector<int>{1});
  EXPECT_EQ(idle.results->scene, SceneNames::tutorial);
  EXPECT_EQ(idle.results->frames, static_cast<std::int64_t>(tutorialAutoplaySeconds * 60));
}

TEST(Tutorial, HintsNameTheBoundKeysOrThePadsButtonsInThePlayersLanguage) {
  struct Case {
    std::string language;
    std::vector<std::pair<std::string, std::string>> stored;
    std::string key;  // what the intro's last line calls the right strike
  };
  const Case cases[] = {
      {"EN", {}, "Right Arrow"},
      {"EN", {{"rightKey", "D"}}, "D"},
      {"EN", {{"rightKey", "Space"}}, "Space"},
      {"EN", {{"Gamepad", "true"}}, "D-pad right"},
      {"DE", {{"Gamepad", "true"}}, "D-Pad rechts"},
      {"DE", {}, "Pfeil rechts"},
      {"DE", {{"rightKey", "Space"}}, "Leertaste"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " " + c.key);
    LocalizationManager::setup({});
    ASSERT_TRUE(LocalizationManager::setLanguage(c.language));
    // The expected line is the game's own template with only the key's name filled in, so
    // rewording the hint does not break the test.
    const std::string intro =
        frontend::fillIn(LocalizationManager::getText("tutorial_intro_3", "Tutorial"), "right", c.key);
    TutorialRig rig(true, c.stored);
    ASSERT_TRUE(rig.started) << rig.started.error();
    ASSERT_TRUE(rig.runUntil([&] { return rig.tutorialOrNull() != nullptr; }));
    std::vector<std::string> lines;
    for (const auto& child : rig.tutorial().panels.intro->children()) {
      if (const auto* text = dynamic_cast<const platform::Text*>(child.get())) lines.push_back(text->text);
    }
    EXPECT_NE(std::ranges::find(lines, intro), lines.end()) << intro;
  }
  // The language outlives the rigs. Without this, later tests in the same process would inherit
  // German from the last case.
  LocalizationManager::setup({});
}

// Every text of the tutorial is looked up in each language: none is left a key or a marker,
// and lesson 4's gap lines stay empty.
TEST(Tutorial, TheTextsAreLookedUpInEachLanguage) {
  for (const frontend::LanguageInfo& language : LocalizationManager::availableLanguages()) {
    SCOPED_TRACE(language.code);
    LocalizationManager::setup({});
    ASSERT_TRUE(LocalizationManager::setLanguage(language.code));
    const auto data = loadTutorialSceneData(platform::Resources::shared());
    ASSERT_TRUE(data) << data.error();
    std::vector<std::string> texts{data->retryButtonLabel, data->pauseRetryLabel};
    // Lesson 4 is left out because its empty gap lines would fail the check for empty texts. It is
    // checked by itself further down.
    for (const TutorialHintData* hint :
         {&data->intro, &data->combo, &data->lesson2Strike, &data->lesson2InReach, &data->lesson3,
          &data->lesson42, &data->lesson5, &data->completion, &data->retry})
      texts.insert(texts.end(), hint->lines.begin(), hint->lines.end());
    texts.insert(texts.end(), data->padButtons.begin(), data->padButtons.end());
    for (const std::string& text : texts) {
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(text.find("#!#"), std::string::npos) << text;
      // Text keys such as tutorial_intro_3 contain underscores, while the displayed texts must
      // not, so one that is found points to a failed lookup.
      EXPECT_EQ(text.find('_'), std::string::npos) << "a key shown as text: " << text;
    }
    const std::vector<std::string>& lesson4 = data->lesson4.lines;
    // Seven lines, four of them gaps, leave three with text. The size is asserted first because
    // back() needs a line to return.
    ASSERT_EQ(lesson4.size(), 7u);
    EXPECT_EQ(std::ranges::count(lesson4, std::string{}), 4);
    EXPECT_EQ(lesson4.back().find('_'), std::string::npos) << lesson4.back();
    EXPECT_EQ(data->pauseRetryLabel, language.code == "DE" ? "Lektion wiederholen" : "Retry lesson");
  }
  LocalizationManager::setup({});
}

TEST(Tutorial, TheAutoplayCommandRefusesWhatTheTutorialCannotBePlayedWith) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // The last row leaves out --tutorial, so the usual demand for a level applies.
  const Case cases[] = {
      {{"autoplay", "--tutorial", "--bot", "random"}, "perfect or the idle bot"},
      {{"autoplay", "--tutorial", "--level", "1"}, "excludes"},
      {{"autoplay", "--json"}, "--level is required"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = runAutoplayCommand(c.args);
    EXPECT_EQ(outcome.exitCode, 2) << c.args.back();
    EXPECT_NE(outcome.errors.find(c.error), std::string::npos) << outcome.errors;
    EXPECT_TRUE(outcome.output.empty()) << outcome.output;
  }
}

// The shipped data with one piece changed.
std::string shippedWith(const std::string& from, const std::string& to) {
  auto text = platform::Resources::shared().loadText("scenes/Tutorial");
  // ASSERT cannot be used in a function that returns a value, so a failed load is recorded here
  // and the code goes on with an empty string.
  EXPECT_TRUE(text) << text.error();
  std::string changed = text ? *text : std::string{};
  const auto at = changed.find(from);
  // If the shipped file no longer contains the piece, the case fails here and does not go on
  // unnoticed with unchanged data.
  EXPECT_NE(at, std::string::npos) << from;
  // Only the first match is replaced. For "{" that is the first brace in the file, whose closing
  // partner then no longer fits, so the text is not valid JSON.
  if (at != std::string::npos) changed.replace(at, from.size(), to);
  return changed;
}

TEST(Tutorial, DataMissingAPieceDoesNotStartAndSaysWhy) {
  struct Case {
    std::string from, to, error;
  };
  const Case cases[] = {
      {"\"lesson42\": [", "\"lesson4_2\": [", "chunks.lesson42 is missing"},
      {"\"L:Grunt\"", "\"Left:Grunt\"", "is not \"L:Kind\" or \"R:Kind\""},
      {"\"retry\": {", "\"retried\": {", "hints.retry is missing"},
      {"\"tutorial_pad_lb\",", "", "padButtons needs one name per pad button"},
      {"\"song\": 1", "\"song\": 99", "catalogue level 99"},
      {"\"L:Grunt\"", "\"L:Dragon\"", "enemy kind \"Dragon\""},
      {"{", "[", "not valid JSON"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(folder / "scenes" / "Tutorial.json") << shippedWith(c.from, c.to);
    // The Resources object below is given this folder alone, so the battle scene's data has to be
    // in it too.
    std::filesystem::copy_file(
        platform::Resources::shared().resolve("scenes/Battle", platform::Resources::textExtensions()).value(),
        folder / "scenes" / "Battle.json");
    const platform::Resources resources({folder.path()});
    TutorialRig rig(false);
    // The services keep only a pointer. The resources are declared before the rig and therefore
    // outlive it.
    rig.services->resources = &resources;
    const platform::Status started = startTutorial(*rig.services, rig.songs);
    ASSERT_FALSE(started) << c.to;
    EXPECT_NE(started.error().find(c.error), std::string::npos) << started.error();
    // A refused start must not leave the tutorial as the active scene.
    EXPECT_NE(rig.engine().scenes().activeScene().name(), SceneNames::tutorial) << c.to;
  }
}

}  // namespace
}  // namespace dojo::app
