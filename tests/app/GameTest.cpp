/*
 * Starts whole games on temporary data folders and checks what a player would meet: menus, fights,
 * results, saved files and exit codes. Tests either go through the command line with run() or
 * build a Game from the options headless() makes. A ScriptedGame queues key, pad and mouse events
 * under frame numbers, and the events take effect when the engine runs those frames, so input has
 * to be queued for a frame that is still to come and checked after it. Session, level director and
 * menu audio are reached through shared instance() pointers, while scene objects are looked up by
 * name and must be looked up again after a scene change.
 */
#include "app/ArenaPreference.h"
#include "app/Game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/BattleControls.h"
#include "app/CommandLine.h"
#include "app/SceneData.h"
#include "content/ReplayStore.h"
#include "frontend/BattleView.h"
#include "frontend/FileBrowser.h"
#include "frontend/FocusClickSound.h"
#include "frontend/LeaderboardList.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "frontend/MusicPanel.h"
#include "frontend/MusicPanelView.h"
#include "frontend/ResultsScreen.h"
#include "frontend/ScreenEffect.h"
#include "frontend/SpectrumBars.h"
#include "frontend/SpinTester.h"
#include "platform/audio/AudioSource.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/PngCheck.h"
#include "platform/helpers/Clock.h"
#include "platform/helpers/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/services/QualitySettings.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/LocalLeaderboard.h"
#include "session/MenuAudio.h"
#include "session/ResultsPanel.h"
#include "session/SceneNames.h"
#include "support/FirstSteps.h"
#include "support/MainMenuButtons.h"
#include "support/RunUntil.h"
#include "support/ScriptedGame.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::app {
namespace {

namespace fs = std::filesystem;
using platform::ControllerButton;
using platform::KeyCode;
using platform::ScriptedInput;
using platform::test::TempFolder;
using session::LevelDirector;
using session::SceneNames;

// The argv entries point into the strings of args, so the program name is inserted before the loop
// and args must not change after it. The return value is the exit code the tests compare.
int run(std::vector<std::string> args) {
  args.insert(args.begin(), "downbeat");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return runCommandLine(int(argv.size()), argv.data());
}

using test::seedFinishedFirstSteps;

// Tests that pass 0 frames do not call Game::run(); they advance the engine themselves with
// runHeadless, so they can look at the game between two inputs.
LaunchOptions headless(const TempFolder& folder, std::int64_t frames) {
  LaunchOptions options;
  options.dataDir = (folder / "run").string();
  // Needs dataDir to be set already, and has to happen before the game starts on that folder.
  seedFinishedFirstSteps(options.dataDir);
  options.headless = true;
  options.frames = frames;
  // The menu itself, not the first start's calibration.
  options.startScene = std::string(SceneNames::mainMenu);
  return options;
}

// Returns the whole file as it is. A file that cannot be opened gives an empty string, so a search
// in it fails the test's expectation instead of throwing.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The main menu's line about progress that will not be saved; nullptr when it shows none.
const platform::Text* storageNotice(Game& game) {
  platform::Object* ui = game.host().engine().scenes().find("Interface");
  // The result is also nullptr when there is no Interface object or it carries no MenuScreen. A
  // test that expects no notice should therefore check that the main menu is open as well, as the
  // start-up test does with the scene name.
  auto* menu = ui != nullptr ? ui->getComponent<frontend::MenuScreen>() : nullptr;
  if (menu == nullptr) return nullptr;
  return dynamic_cast<const platform::Text*>(menu->canvas().root().find("StorageNotice"));
}

TEST(Game, HeadlessStartUpMakesTheDataFolderPreferencesAndLog) {
  TempFolder folder;
  {
    // The inner block destroys the game before its files are inspected: the log is searched for
    // the closing message, and the preferences are opened a second time below.
    std::unique_ptr<Game> game = Game::start(headless(folder, 10));
    ASSERT_TRUE(game);
    EXPECT_EQ(game->run(), 10);
    EXPECT_EQ(game->host().engine().scenes().activeScene().name(), SceneNames::mainMenu);
    EXPECT_EQ(storageNotice(*game), nullptr) << "nothing to say, nothing shown";
  }
  const fs::path data = folder / "run" / "data";
  EXPECT_TRUE(fs::is_directory(folder / "run" / "cache"));
  ASSERT_TRUE(fs::is_regular_file(data / "preferences.db"));
  EXPECT_NE(readFile(data / "downbeat.log").find("Downbeat Dojo closed"), std::string::npos);
  // The first start stored its quality tier and the close left a sound file.
  platform::Preferences reopened(data / "preferences.db");
  EXPECT_TRUE(reopened.hasKey(platform::QualitySettings::key));
  EXPECT_EQ(reopened.integrityCheck(), "ok");
}

TEST(Game, CommandLineRunsHeadlessFramesAndSavesAndChecksTheScreenshot) {
  TempFolder folder;
  const std::string shot = (folder / "shot.png").string();
  // run() does not seed finished first steps as headless() does, so this call starts on an empty
  // folder and the next one on a folder that has been used once.
  EXPECT_EQ(run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "10"}), 0);
  EXPECT_EQ(
      run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "3", "--screenshot", shot}), 0);
  EXPECT_EQ(platform::checkPng(shot, 1280, 720), std::nullopt);

  std::ofstream(folder / "not-a.png") << "text";
  // The verdicts are captured to keep them out of the test's own output and then dropped. gtest
  // allows one capture per stream at a time, so a capture has to be ended before the next one
  // starts.
  testing::internal::CaptureStdout();
  // The exit code is 0 for a picture of the given size and 1 when the check fails, be it a wrong
  // size, a file that is no PNG or a missing file. Leaving out the size is a usage error and gives
  // 2.
  EXPECT_EQ(run({"check-png", shot, "1280", "720"}), 0);
  EXPECT_EQ(run({"check-png", shot, "640", "480"}), 1);
  EXPECT_EQ(run({"check-png", (folder / "not-a.png").string(), "1280", "720"}), 1);
  EXPECT_EQ(run({"check-png", (folder / "missing.png").string(), "1280", "720"}), 1);
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(run({"check-png", shot}), 2);
  testing::internal::GetCapturedStderr();
}

TEST(Game, ScreenshotWithoutAPictureFails) {
  TempFolder folder;
  // Headless without --screenshot draws nothing, so a later save has no picture to write.
  std::unique_ptr<Game> game = Game::start(headless(folder, 2));
  ASSERT_TRUE(game);
  game->run();
  // The returned optional holds a value on failure and is empty on success, so has_value() here
  // means that saving was refused.
  EXPECT_TRUE(game->saveScreenshot(folder / "shot.png").has_value());
  EXPECT_FALSE(fs::exists(folder / "shot.png"));
}

// One way to reach Quit. The script merely queues input; nothing happens until the test calls
// run() and the queued frames are played.
struct QuitScript {
  const char* name;
  std::function<void(ScriptedGame&)> script;
};

// gtest finds this by argument-dependent lookup and prints the script's name when a case fails,
// instead of the bytes of the struct.
void PrintTo(const QuitScript& script, std::ostream* out) { *out << script.name; }

class MenuQuit : public testing::TestWithParam<QuitScript> {};

TEST_P(MenuQuit, QuitButtonEndsTheRun) {
  TempFolder folder;
  // The limit of 600 frames ends the run even if Quit is never reached; the frame count checked
  // below then exceeds its bound.
  ScriptedGame game(headless(folder, 600));
  ASSERT_TRUE(game.game);
  GetParam().script(game);
  const std::int64_t ran = game.game->run();
  // The scripts press once every two frames down to Quit: a few frames after their last press.
  EXPECT_LT(ran, 2 * test::mainMenuButtonsAbove("Quit") + 6) << "the menu did not quit";
  EXPECT_TRUE(game.engine().quitRequested());
}

// The scripts call this from inside their lambdas, so the count is taken when a test runs and not
// while the cases are being registered.
int buttonsAboveQuit() { return test::mainMenuButtonsAbove("Quit"); }

// The script names become part of the test names, where gtest accepts letters, digits and
// underscores, so a new name should be a single word.
INSTANTIATE_TEST_SUITE_P(
    Inputs, MenuQuit,
    testing::Values(QuitScript{"Keyboard",
                               [](ScriptedGame& g) {
                                 // The arrows are two frames apart so that they count as separate
                                 // presses. With three buttons above Quit they fall on frames 2, 4
                                 // and 6 and Return on frame 9, inside the bound of 2 * 3 + 6 =
                                 // 12.
                                 int frame = 0;
                                 for (int i = 0; i < buttonsAboveQuit(); ++i)
                                   g.script->tapKey(frame += 2, KeyCode::DownArrow);
                                 g.script->tapKey(frame + 3, KeyCode::Return);
                               }},
                    QuitScript{"Gamepad",
                               [](ScriptedGame& g) {
                                 int frame = 0;
                                 for (int i = 0; i < buttonsAboveQuit(); ++i)
                                   g.script->tapButton(frame += 2, ControllerButton::DPadDown);
                                 g.script->tapButton(frame + 3, ControllerButton::South);
                               }},
                    QuitScript{"Mouse", [](ScriptedGame& g) { g.script->click(3, g.centreOf("Quit")); }}),
    [](const testing::TestParamInfo<QuitScript>& info) { return std::string(info.param.name); });

TEST(Game, FocusMovesTickAndPlayListsTheLevelsAndStartsTheChosenOne) {
  TempFolder folder;
  LaunchOptions options = headless(folder, 0);
  options.screenshot = (folder / "levels.png").string();  // draws in memory
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  EXPECT_EQ(game.sceneName(), SceneNames::mainMenu);
  platform::Object* ui = game.engine().scenes().find("Interface");
  ASSERT_NE(ui, nullptr);
  auto* tick = ui->getComponent<frontend::FocusClickSound>();
  ASSERT_NE(tick, nullptr);

  // Down to Quick Battle, up again to Play: two focus changes, two ticks; then Play.
  game.script->tapKey(1, KeyCode::DownArrow);
  game.script->tapKey(3, KeyCode::UpArrow);
  game.script->tapKey(5, KeyCode::Return);
  // These five frames are numbers 0 to 4. They contain both arrows but not the Return on frame 5,
  // so the ticks are read while the menu that owns the component is still open. The single frame
  // after that opens the level list.
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 5);
  EXPECT_EQ(tick->played(), 2u);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 1);
  EXPECT_EQ(game.sceneName(), SceneNames::levelSelect);
  const auto catalog = session::loadLevelCatalog();
  ASSERT_TRUE(catalog.ok());
  // The list has to offer a control for each catalogue level, named after the level's number, not
  // just for those the player's rank has unlocked.
  for (const session::CatalogLevel& level : catalog->levels) {
    const std::string name = "Level" + std::to_string(level.number);
    EXPECT_NE(game.menu().canvas().root().find(name), nullptr) << name;
  }
  // Gives the list time to choose its first level, which puts the focus on Play for the Return
  // below, and gives the screenshot a drawn frame.
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 30);
  EXPECT_EQ(game.game->saveScreenshot(options.screenshot), std::nullopt);
  EXPECT_EQ(platform::checkPng(options.screenshot, 1280, 720), std::nullopt);

  // Play has the focus once the first level is chosen: Return starts level 1 (level 2 waits for
  // rank 2) at the session's difficulty, with the next level's key set.
  const std::uint64_t at = game.script->frame();
  game.script->tapKey(at + 1, KeyCode::Return);
  // Waits for the scene itself instead of counting frames, because the number of frames between
  // the press and the fight is not fixed.
  dojo::test::runFramesUntil([&] { game.engine().runHeadless(GameHost::headlessFrameSeconds, 1); },
                             [&] { return game.sceneName() == SceneNames::battle; });
  EXPECT_EQ(game.sceneName(), SceneNames::battle);
  ASSERT_NE(session::GameSession::instance(), nullptr);
  EXPECT_EQ(session::GameSession::instance()->levelName, "Level1");
  EXPECT_EQ(session::GameSession::instance()->nextLevelKey, "Leaderboard_Level2");
  EXPECT_EQ(session::GameSession::instance()->difficulty, session::Difficulty::Practice);
}

TEST(Game, TheSandboxShowsACatalogueSongAsBarsAndTheKeysChangeTheLayout) {
  TempFolder folder;
  LaunchOptions options = headless(folder, 0);
  options.startScene = "Sandbox";
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  platform::Object* visualizer = game.engine().scenes().find("Visualizer");
  ASSERT_NE(visualizer, nullptr);
  auto* bars = visualizer->getComponent<frontend::SpectrumBars>();
  ASSERT_NE(bars, nullptr);
  platform::Object* hint = game.engine().scenes().find("Hint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->activeSelf());
  // Headless nobody hears the device, but the bars listen to everything heard, so it mixes.
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 240);
  EXPECT_TRUE(
      std::ranges::any_of(bars->bars(), [](const frontend::SoundBar& bar) { return bar.height > 10; }));
  EXPECT_GT(bars->bassHits(), 0);
  // An arena's camera effect lies over the bars, drawn by itself.
  const auto* effect = visualizer->getComponent<frontend::ScreenEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->drawsItself);
  EXPECT_GT(effect->seconds(), 3.9f);
  platform::DrawList weather;
  effect->draw(weather);
  EXPECT_FALSE(weather.commands.empty());
  // 240 frames have run, numbers 0 to 239, so frame 241 is the second of the two that follow. The
  // later key frames in this test are counted on in the same way and shift if a batch is
  // lengthened.
  game.script->tapKey(241, KeyCode::RightArrow);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 2);
  EXPECT_EQ(bars->settings.layout, frontend::BarLayout::Circle);
  // The first Left goes from Circle back to Line, the layout a fresh screen has, and the second
  // wraps round to Sphere.
  game.script->tapKey(243, KeyCode::LeftArrow);
  game.script->tapKey(245, KeyCode::LeftArrow);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 4);
  EXPECT_EQ(bars->settings.layout, frontend::BarLayout::Sphere);

  // Up held spins the tester up to its limit.
  auto* spin = visualizer->getComponent<frontend::SpinTester>();
  ASSERT_NE(spin, nullptr);
  game.script->pressKey(252, KeyCode::UpArrow);
  game.script->releaseKey(400, KeyCode::UpArrow);
  // Runs frames 246 to 395, so Up is still held when the speed is read; its release on frame 400
  // falls into the next batch.
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 150);
  // Up turns the tester in the negative direction, so the limit is reached with a minus sign.
  EXPECT_FLOAT_EQ(spin->angularSpeed(), -frontend::SpinTester::maxAngularSpeed);
  EXPECT_FLOAT_EQ(spin->motionAmount(), 0.25f);
  EXPECT_FALSE(hint->activeSelf());  // gone by itself after its 6 s
  // F5 starts the screen afresh: new bars in the first layout.
  game.script->tapKey(405, KeyCode::F5);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 12);
  // The restart replaced the scene's objects. The earlier pointers to the visualizer and its
  // components are no longer valid, so both are looked up again.
  visualizer = game.engine().scenes().find("Visualizer");
  ASSERT_NE(visualizer, nullptr);
  bars = visualizer->getComponent<frontend::SpectrumBars>();
  ASSERT_NE(bars, nullptr);
  EXPECT_EQ(bars->settings.layout, frontend::BarLayout::Line);
}

TEST(Game, SandboxBrowseOpensTheFileBrowserOverTheMenuAndNamesTheChosenFile) {
  TempFolder folder;
  const fs::path music = folder / "music";
  fs::create_directories(music / "beats");
  std::ofstream(music / "song.mp3") << "x";
  LaunchOptions options = headless(folder, 0);
  options.startScene = "Sandbox";
  options.screenshot = (folder / "browser.png").string();  // draws in memory
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  // Written before the browser is opened, which then starts in this folder. Without it the rows
  // would depend on the machine the test runs on.
  game.game->services().preferences.setString(frontend::FileBrowser::preferenceKey, music.string());
  platform::Object* ui = game.engine().scenes().find("Interface");
  ASSERT_NE(ui, nullptr);

  // Browse has the focus; the Return that opens the browser opens none of its rows.
  game.script->tapKey(1, KeyCode::Return);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 4);
  platform::Object* panel = game.engine().scenes().find("FileBrowser");
  ASSERT_NE(panel, nullptr);
  auto* browser = panel->getComponent<frontend::FileBrowser>();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->currentDirectory(), music);
  // One row is the folder beats and the other song.mp3. The folder comes first, which is why a
  // single Down reaches the song.
  ASSERT_EQ(browser->rows().size(), 2u);
  // The menu's object is switched off while the browser is open, so the same keys cannot work
  // both; it has to be active again once a file is chosen.
  EXPECT_FALSE(ui->activeSelf());
  EXPECT_EQ(game.game->saveScreenshot(options.screenshot), std::nullopt);
  EXPECT_EQ(platform::checkPng(options.screenshot, 1280, 720), std::nullopt);

  // Down past the folder to the song and choose it: the browser goes and the menu names it.
  game.script->tapKey(5, KeyCode::DownArrow);
  game.script->tapKey(7, KeyCode::Return);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 5);
  EXPECT_EQ(game.engine().scenes().find("FileBrowser"), nullptr);
  EXPECT_TRUE(ui->activeSelf());
  const auto* notice = dynamic_cast<const platform::Text*>(game.menu().canvas().root().find("Notice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text, "Chosen: " + (music / "song.mp3").string());
}

TEST(Game, RealLoopRunsItsFramesAndStopsWhenTheMenuQuits) {
  // SDL's software renderer, so no GPU driver is loaded into the test.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  TempFolder folder;
  LaunchOptions options = headless(folder, 4);
  options.headless = false;
  options.vsync = false;
  {
    // The block closes this first game, window and data folder included, before the second one
    // starts on the same folder.
    ScriptedGame game(options);
    // A machine without a usable display skips the test. Further down the start is asserted
    // instead, since a window has opened by then.
    if (!game.game) GTEST_SKIP() << "no video driver opens a window here";
    EXPECT_EQ(game.game->run(), 4);
    EXPECT_EQ(game.game->saveScreenshot(folder / "shot.png"), std::nullopt);
    EXPECT_EQ(platform::checkPng(folder / "shot.png", 1280, 720), std::nullopt);
  }
  // With no frame limit the loop goes on until the menu quits, so this half of the test ends only
  // if Quit works.
  options.frames.reset();
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  // With three buttons above Quit the arrows fall on frames 1, 3 and 5 and Return on frame 7.
  // Frames count from 0, so a loop that stops on the frame of the press has run 8, which is frame
  // + 3.
  int frame = -1;
  for (int i = 0; i < buttonsAboveQuit(); ++i) game.script->tapKey(frame += 2, KeyCode::DownArrow);
  game.script->tapKey(frame + 2, KeyCode::Return);
  EXPECT_EQ(game.game->run(), frame + 3);
}

TEST(Game, StartsWithDefaultsWhenThePreferencesAreNotADatabase) {
  TempFolder folder;
  const fs::path data = folder / "run" / "data";
  fs::create_directories(data);
  std::ofstream(data / "preferences.db") << "these are not preferences";
  platform::log::startCapture();
  // An unreadable database must not stop the start: the exit code is still 0.
  EXPECT_EQ(run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "3"}), 0);
  platform::log::stopCapture();

  int movedAside = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    // The rest of the name after the prefix is not fixed, so the folder is searched. The player's
    // old file has to survive unchanged, and exactly once.
    if (entry.path().filename().string().starts_with("preferences.db.broken-")) {
      ++movedAside;
      EXPECT_EQ(readFile(entry.path()), "these are not preferences");
    }
  }
  EXPECT_EQ(movedAside, 1);
  // A new, sound database has taken the place of the file that was moved aside.
  EXPECT_EQ(platform::Preferences(data / "preferences.db").integrityCheck(), "ok");
}

// Where progress cannot be saved the game still starts, and its main menu says why in the
// player's language (the system's words for it stay in the log).
TEST(Game, StartsWithANoticeWhenProgressCannotBeSaved) {
  // One situation in one language. The notice is checked in two halves, the translated opening and
  // the translated reason, because a folder path may follow the reason.
  struct Case {
    const char* name;
    // Makes the situation inside the folder and returns the data folder option ("" for none).
    std::string (*make)(const fs::path& folder);
    const char* language;
    const char* opening;
    const char* reason;
  };
  // The make functions are stored as plain function pointers, so these lambdas can capture nothing
  // and get the folder as an argument.
  auto readOnlyPreferences = [](const fs::path& folder) {
    { platform::Preferences(folder / "run" / "data" / "preferences.db").setInt("PLAYER_EXP", 77); }
    // The temporary Preferences object above has closed the database by now, so the experience is
    // stored before the file loses its write permission.
    fs::permissions(folder / "run" / "data" / "preferences.db", fs::perms::owner_read);
    return (folder / "run").string();
  };
  auto lockedFolder = [](const fs::path& folder) {
    fs::create_directories(folder / "locked");
    // Read and execute permission still let the path be entered, but without write permission
    // nothing can be created inside, so the run folder below it cannot be made.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    return (folder / "locked" / "run").string();
  };
  const Case cases[] = {
      {"read-only preferences file", readOnlyPreferences, "EN",
       "Progress will not be saved: ", "preferences.db is read-only"},
      {"read-only preferences file", readOnlyPreferences, "DE",
       "Der Fortschritt wird nicht gespeichert: ", "preferences.db ist schreibgeschützt"},
      {"data folder that cannot be made", lockedFolder, "EN",
       "Progress will not be saved: ", "no permission for "},
      {"data folder that cannot be made", lockedFolder, "DE",
       "Der Fortschritt wird nicht gespeichert: ", "keine Berechtigung für "},
      {"read-only home",
       [](const fs::path& folder) {
         // With an empty data folder option the game has to work out the place from the
         // environment. HOME leads to a folder without write permission, and the variables that
         // could name another place are removed.
         fs::create_directories(folder / "home");
         fs::permissions(folder / "home", fs::perms::owner_read | fs::perms::owner_exec);
         setenv("HOME", (folder / "home").c_str(), 1);
         for (const char* variable : {"DOJO_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(variable);
         return std::string();
       },
       "EN", "Progress will not be saved: ", "no permission for "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + c.language);
    // File permissions do not hold back root, so the body has to run without those privileges;
    // otherwise the folders would be writable and no notice would appear.
    DOJO_EXPECT_UNPRIVILEGED([&c] {
      TempFolder folder;
      // The read-only case creates its database in this folder, so it must exist before make is
      // called.
      fs::create_directories(folder / "run" / "data");
      LaunchOptions options = headless(folder, 5);
      // Replaces the folder that headless() has just seeded. In the read-only preferences case it
      // is the same folder again, in the others one that cannot be made, or none at all.
      options.dataDir = c.make(folder.path());
      options.language = c.language;
      std::unique_ptr<Game> game = Game::start(options);
      ASSERT_TRUE(game) << "the game must start";
      EXPECT_EQ(game->run(), 5);
      const platform::Text* notice = storageNotice(*game);
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->text.starts_with(c.opening)) << notice->text;
      EXPECT_NE(notice->text.find(c.reason), std::string::npos) << notice->text;
      // A read-only file can still be read, so the stored 77 must come through, while the other
      // cases start from nothing. The prefix goes as far as the p to tell the preferences file
      // from the read-only home.
      EXPECT_EQ(game->services().preferences.getInt("PLAYER_EXP"),
                std::string(c.name).starts_with("read-only p") ? 77 : 0);
      // The game goes first, as it may still use its files. Then the owner gets full permission
      // back, without which the temporary folder could not be cleared.
      game.reset();
      for (const char* locked : {"locked", "home"}) {
        if (fs::exists(folder / locked)) fs::permissions(folder / locked, fs::perms::owner_all);
      }
    });
  }
}

TEST(Game, QuickBattleOnTheMainMenuStartsLevelOne) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  game.script->click(1, game.centreOf("QuickBattle"));
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 4);
  ASSERT_EQ(game.sceneName(), SceneNames::quickBattle);
  const auto* session = session::GameSession::instance();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->levelName, "Level1");
  // Quick Battle fills the session without a visit to the level list, so the level, its enemies
  // and its track must all have been set by the button.
  EXPECT_TRUE(session->enemySet.has_value());
  ASSERT_NE(session::LevelDirector::instance(), nullptr);
  // Compares the two ends of the hand-over: the tempo the director fights to is that of the track
  // in the session.
  EXPECT_EQ(session::LevelDirector::instance()->bpm, session->track.bpm);
}

TEST(Game, TheMainMenusTutorialButtonOpensTheTutorialWithItsSongLooping) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  game.script->click(1, game.centreOf("Tutorial"));
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 4);
  ASSERT_EQ(game.sceneName(), SceneNames::tutorial);
  ASSERT_NE(game.engine().scenes().activeScene().find("Tutorial"), nullptr);
  const LevelDirector* director = LevelDirector::instance();
  ASSERT_NE(director, nullptr);
  EXPECT_TRUE(director->setup.tutorial);
  // The director's setup carries a tutorial flag in place of an enemy set, so code that reads the
  // set has to cope with an empty one here.
  EXPECT_FALSE(director->setup.enemySet.has_value()) << "the lessons bring their own chunks";
}

// The fight's pieces of the active Battle scene.
struct Fight {
  // These point into the scene that is open when the Fight is made and own nothing. Restarting the
  // level keeps them valid, but they must not be used once another scene has replaced the fight.
  LevelDirector* director = nullptr;
  BattleControls* controls = nullptr;
  frontend::BattleView* view = nullptr;
  session::ResultsPanel* results = nullptr;
  frontend::ResultsScreen* screen = nullptr;

  explicit Fight(ScriptedGame& game) {
    director = LevelDirector::instance();
    platform::Object* stage = game.engine().scenes().find("Stage");
    // Leaves the component pointers null when no fight is open, which complete() then reports.
    if (stage == nullptr) return;
    controls = stage->getComponent<BattleControls>();
    view = stage->getComponent<frontend::BattleView>();
    results = stage->getComponent<session::ResultsPanel>();
    screen = stage->getComponent<frontend::ResultsScreen>();
  }
  // To be checked before canvas() or find() is used, since both go through view without looking at
  // it.
  bool complete() const { return director && controls && view && results && screen; }
  platform::UiCanvas& canvas() const { return view->canvas(); }
  // A control of the fight's interface by its name (a button by its label).
  platform::UiElement* find(std::string_view name) const { return canvas().root().find(name); }
};

// Runs exactly this many frames. An event queued for script->frame() falls on the first of them,
// one queued for frame() + 1 on the second.
void runFrames(ScriptedGame& game, std::int64_t frames) {
  game.engine().runHeadless(GameHost::headlessFrameSeconds, frames);
}

// Level 1, from the main menu's Quick Battle or from the level list (at Normal), its track ready.
void startLevelOne(ScriptedGame& game, bool fromList) {
  // An ASSERT in a helper leaves just the helper, not the test that called it. Callers therefore
  // go on after a failure here, and most of them check Fight::complete() before touching the
  // fight.
  if (fromList) {
    game.script->click(game.script->frame(), game.centreOf("Play"));
    runFrames(game, 3);
    ASSERT_EQ(game.sceneName(), SceneNames::levelSelect);
    runFrames(game, 30);  // the first level is chosen, the difficulty shown
    // The position is taken after the frames above, when the difficulty buttons are on the screen.
    // Normal has to be clicked because a session otherwise stays at Practice.
    game.script->click(game.script->frame(), game.centreOfNamed("Normal"));
    runFrames(game, 2);
    game.script->click(game.script->frame(), game.centreOfNamed("PlayLevel"));
    dojo::test::runFramesUntil([&] { runFrames(game, 1); },
                               [&] { return game.sceneName() == SceneNames::battle; });
    ASSERT_EQ(game.sceneName(), SceneNames::battle);
  } else {
    game.script->click(game.script->frame(), game.centreOf("QuickBattle"));
    runFrames(game, 4);
    ASSERT_EQ(game.sceneName(), SceneNames::quickBattle);
  }
  LevelDirector* director = LevelDirector::instance();
  ASSERT_NE(director, nullptr);
  // Entering the scene is not enough: the clock starts once the track is ready, and how many
  // frames that takes varies. The assertion after the wait catches a wait that gave up.
  dojo::test::runFramesUntil([&] { runFrames(game, 1); }, [&] { return director->timerRunning; });
  ASSERT_TRUE(director->timerRunning) << "the track never became ready";
}

// The run ends (the fighter falls) and the results open.
void reachResults(ScriptedGame& game) {
  LevelDirector* director = LevelDirector::instance();
  ASSERT_NE(director, nullptr);
  // Ends the run directly instead of playing it to a defeat. The results open some frames later,
  // so up to 400 frames are run, stopping as soon as the flag is set.
  director->finishDefeat();
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 400, [&] { return director->resultsShown; });
  ASSERT_TRUE(director->resultsShown);
  // The wait stops on the very frame that sets the flag, so one more frame lets the interface
  // follow before a test looks at focus or buttons.
  runFrames(game, 1);
}

TEST(Game, ExitFromALevelReturnsToTheMenuItWasStartedFrom) {
  struct Case {
    const char* name;
    bool fromList;
    // Both ways lead to level 1, but the fight has to remember which menu opened it.
    std::string_view returnsTo;
  };
  const Case cases[] = {{"quick battle", false, SceneNames::mainMenu},
                        {"a level of the list", true, SceneNames::levelSelect}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ScriptedGame game(headless(folder, 0));
    ASSERT_TRUE(game.game);
    startLevelOne(game, c.fromList);
    Fight fight(game);
    ASSERT_TRUE(fight.complete());
    // Calls the action by name, without opening the pause menu; the route through the menu with
    // keys has its own test below.
    fight.controls->act("Exit");  // the pause menu's button
    runFrames(game, 2);
    EXPECT_EQ(game.sceneName(), c.returnsTo);
  }
}

TEST(Game, QuickBattleAfterANormalLevelIsPractice) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  startLevelOne(game, true);
  EXPECT_EQ(LevelDirector::instance()->setup.difficulty, session::Difficulty::Normal);
  // The fight was opened from the list, so Exit leads back there and it takes the Escape below to
  // reach the main menu.
  Fight(game).controls->act("Exit");
  runFrames(game, 2);
  game.script->tapKey(game.script->frame(), KeyCode::Escape);  // back from the list
  runFrames(game, 3);
  ASSERT_EQ(game.sceneName(), SceneNames::mainMenu);

  startLevelOne(game, false);
  // The Normal chosen for the earlier fight must not carry over. Both the shared session and the
  // director's copy in its setup are checked, because the fight is run from the latter.
  EXPECT_EQ(session::GameSession::instance()->difficulty, session::Difficulty::Practice);
  EXPECT_EQ(LevelDirector::instance()->setup.difficulty, session::Difficulty::Practice);
  // Gives the interface a frame to write the difficulty before it is read.
  runFrames(game, 1);
  const auto* shown = dynamic_cast<platform::Text*>(Fight(game).find("difficulty"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->text, "Practice");  // the HUD names it
}

// The Arena screen's buttons show the arenas' titles, the chosen one marked, and Return on
// another arena chooses it for the Quick Battle.
TEST(Game, TheArenaScreenListsTheArenasByTitleAndChoosesOneByKeys) {
  TempFolder folder;
  LaunchOptions options = headless(folder, 0);
  options.startScene = std::string(SceneNames::arena);
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  ASSERT_EQ(game.sceneName(), SceneNames::arena);
  runFrames(game, 2);
  frontend::MenuButton* first = game.menu().button("Arena0");
  frontend::MenuButton* second = game.menu().button("Arena1");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Searches for the title instead of comparing the whole label, since the chosen arena's label
  // has a marker as well. The second arena is not chosen yet and shows its bare title.
  EXPECT_NE(first->label().text.find("Lantern Garden"), std::string::npos) << first->label().text;
  EXPECT_NE(first->label().text, "Lantern Garden");  // the marker of the chosen arena before it
  EXPECT_EQ(second->label().text, "Rainy Dojo");

  game.script->tapKey(game.script->frame() + 1, KeyCode::DownArrow);
  game.script->tapKey(game.script->frame() + 3, KeyCode::Return);
  runFrames(game, 5);
  // What is stored is the arena's resource name, not the title on the button, so the choice does
  // not depend on the wording of the title.
  EXPECT_EQ(game.game->services().preferences.getString(arenaChoiceKey), "Arenas/Dojo");
  // The same button object now carries the marker: choosing an arena relabels the list without
  // rebuilding it.
  EXPECT_NE(second->label().text, "Rainy Dojo");
}

TEST(Game, EscapeGoesBackFromTheMenuLists) {
  struct Case {
    const char* name;
    std::string_view start;
    std::string_view list;
  };
  const Case cases[] = {{"the level list", SceneNames::levelSelect, SceneNames::levelSelect},
                        {"the sandbox", SceneNames::sandbox, SceneNames::sandbox}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    LaunchOptions options = headless(folder, 0);
    options.startScene = std::string(c.start);
    ScriptedGame game(options);
    ASSERT_TRUE(game.game);
    ASSERT_EQ(game.sceneName(), c.list);
    // Going back is done here with the pad's East button. The Escape key is used on the level list
    // by the Quick Battle and music panel tests.
    game.script->tapButton(game.script->frame() + 1, ControllerButton::East);
    runFrames(game, 3);
    EXPECT_EQ(game.sceneName(), SceneNames::mainMenu);
  }
}

// Returns nullptr when the open scenes have no such panel, which one test uses to show that the
// menu has been unloaded.
frontend::MusicPanelView* musicPanelView(ScriptedGame& game) {
  platform::Object* object = game.engine().scenes().find("MusicPanel");
  return object != nullptr ? object->getComponent<frontend::MusicPanelView>() : nullptr;
}

platform::Point centreOf(const platform::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The main menu's music panel plays the catalogue songs rendered on a worker, answers the mouse,
// the keys and the pad, and is the same panel (same song) when the menu opens again.
// The search box above the music panel filters its rows as the player types; a pattern that
// is not one says why under the box and keeps the rows.
TEST(Game, TheMusicPanelsSearchBoxFiltersItsRows) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  runFrames(game, 2);
  auto* search = dynamic_cast<platform::InputField*>(game.menu().canvas().root().find("MusicSearch"));
  auto* problem = dynamic_cast<platform::Text*>(game.menu().canvas().root().find("MusicSearchProblem"));
  ASSERT_NE(search, nullptr);
  ASSERT_NE(problem, nullptr);
  // The panel belongs to the game's services and is asked for by the audio source it plays on. The
  // search box on the menu works on this same object, so the reference shows its effect at once.
  const frontend::MusicPanel& panel =
      game.game->services().menuMusic->panel(session::MenuAudio::instance()->music());
  auto visible = [&panel] {
    return std::count_if(panel.rows().begin(), panel.rows().end(),
                         [](const frontend::SongRow& r) { return r.visible; });
  };
  ASSERT_EQ(visible(), 6);
  // The bar separates two alternatives, so rows matching either word stay. Setting the text
  // filters immediately; no frame has to run in between.
  search->setText("iron|storm");
  EXPECT_EQ(visible(), 2);
  EXPECT_EQ(problem->text, "");
  // An opening bracket alone is not a complete pattern. The two rows of the last good pattern
  // stay, while the text under the box becomes non-empty.
  search->setText("(");
  EXPECT_EQ(visible(), 2);
  EXPECT_NE(problem->text, "");
  // An empty pattern hides nothing, so all six songs come back.
  search->setText("");
  EXPECT_EQ(visible(), 6);
}

TEST(Game, TheMainMenuMusicPanelPlaysTheCatalogueByMouseKeysAndPadAndOutlivesTheScene) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  frontend::MusicPanelView* view = musicPanelView(game);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(session::MenuAudio::instance(), nullptr);
  const auto catalog = session::loadLevelCatalog();
  ASSERT_TRUE(catalog.ok());
  using Control = frontend::MusicPanelView::Control;
  platform::AudioSource& music = session::MenuAudio::instance()->music();

  // Looks the view up on every call, because the menu's view is replaced when the scene is left
  // and opened again. It draws into a list of its own and reads the text from there.
  auto nowPlaying = [&] {
    // The first text on the view's drawing is the now-playing line.
    platform::DrawList list;
    musicPanelView(game)->draw(list);
    for (const auto& command : list.commands)
      if (const auto* text = std::get_if<platform::TextCommand>(&command)) return text->text;
    return std::string{};
  };
  const std::string first = nowPlaying();
  // The right shoulder button moves on to another song, which shows in the title before the audio
  // has been rendered.
  game.script->tapButton(game.script->frame() + 1, ControllerButton::RightShoulder);
  runFrames(game, 2);
  EXPECT_NE(nowPlaying(), first);
  // The song plays once the worker has rendered it; the menu runs its frames meanwhile.
  ASSERT_TRUE(dojo::test::runFramesUntil([&] { runFrames(game, 1); }, [&] { return music.isPlaying(); }));

  struct Step {
    const char* name;
    std::function<void()> act;
    bool playing;
  };
  // The steps build on each other: each begins in the state the one before it left, so their order
  // matters. Space, for example, pauses in the first and resumes in the second.
  const Step steps[] = {
      {"Space pauses", [&] { game.script->tapKey(game.script->frame() + 1, KeyCode::Space); }, false},
      {"Space resumes", [&] { game.script->tapKey(game.script->frame() + 1, KeyCode::Space); }, true},
      {"the pad's North pauses",
       [&] { game.script->tapButton(game.script->frame() + 1, ControllerButton::North); }, false},
      {"a click on play resumes",
       [&] { game.script->click(game.script->frame() + 1, centreOf(view->controlRect(Control::PlayPause))); },
       true},
      {"Backspace stops", [&] { game.script->tapKey(game.script->frame() + 1, KeyCode::Backspace); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    runFrames(game, 3);
    EXPECT_EQ(music.isPlaying(), step.playing);
  }
  // Stopping differs from pausing in that the song also goes back to its first sample.
  EXPECT_EQ(music.timeSamples(), 0);

  // The list's rows are the catalogue's titles; clicking the last row selects its song.
  const int last = static_cast<int>(catalog->levels.size()) - 1;
  game.script->click(game.script->frame() + 1, centreOf(view->rowRect(last)));
  runFrames(game, 3);
  // rfind with start position 0 can match just at the beginning, so this asks whether the line
  // starts with artist and title, whatever follows them.
  EXPECT_EQ(nowPlaying().rfind("Downbeat Dojo - " + frontend::LocalizationManager::getText(
                                                        catalog->levels[last].title, "Levels"),
                               0),
            0u)
      << nowPlaying();

  // Play opens the level list (the panel's scene unloads) and Escape comes back to the same song.
  game.script->click(game.script->frame() + 1, game.centreOf("Play"));
  runFrames(game, 3);
  ASSERT_EQ(game.sceneName(), SceneNames::levelSelect);
  // The view is gone with its scene, while the panel behind it lives in the services. That is why
  // the reopened menu can show the same song.
  EXPECT_EQ(musicPanelView(game), nullptr);
  game.script->tapKey(game.script->frame() + 1, KeyCode::Escape);
  runFrames(game, 3);
  ASSERT_EQ(game.sceneName(), SceneNames::mainMenu);
  ASSERT_NE(musicPanelView(game), nullptr);
  EXPECT_EQ(nowPlaying().rfind("Downbeat Dojo - " + frontend::LocalizationManager::getText(
                                                        catalog->levels[last].title, "Levels"),
                               0),
            0u)
      << nowPlaying();
}

// The level select and Your Music show a mirror of the main menu's panel: it appears without
// selecting, restarting or playing anything of its own, shows the one panel's song, has no
// list, and its transport acts on that panel.
TEST(Game, OtherMenusMirrorTheMusicPanelSilently) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  platform::AudioSource& music = session::MenuAudio::instance()->music();
  ASSERT_TRUE(dojo::test::runFramesUntil([&] { runFrames(game, 1); }, [&] { return music.isPlaying(); }));
  // Puts the song well past its start, so that a mirror restarting it would show up as a smaller
  // position below.
  runFrames(game, 60);
  const frontend::MusicPanel& panel = game.game->services().menuMusic->panel(music);
  const std::string song = panel.nowPlaying();

  using Control = frontend::MusicPanelView::Control;
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* scene;
  };
  // The cases run in one game and in this order: the second starts on the level select that the
  // first opened and goes back with Escape before it clicks Your Music.
  const Case cases[] = {
      {"the level select", [&] { game.script->click(game.script->frame() + 1, game.centreOf("Play")); },
       "LevelSelect"},
      {"Your Music",
       [&] {
         game.script->tapKey(game.script->frame() + 1, KeyCode::Escape);
         runFrames(game, 3);
         game.script->click(game.script->frame() + 1, game.centreOf("YourMusic"));
       },
       "CustomTracksMenu"},
  };
  frontend::MusicPanelView* mirror = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken before the menu changes, so the comparison also covers the passage from one scene to
    // the other.
    const std::int64_t before = music.timeSamples();
    c.open();
    runFrames(game, 20);
    ASSERT_EQ(game.sceneName(), c.scene);
    platform::Object* object = game.engine().scenes().find("MusicPanelMirror");
    ASSERT_NE(object, nullptr);
    mirror = object->getComponent<frontend::MusicPanelView>();
    ASSERT_NE(mirror, nullptr);
    // The same song goes on from where it was: a mirror that selected or restarted it would
    // have begun it again from 0 (20 frames, less than the 60 played before).
    EXPECT_EQ(panel.nowPlaying(), song);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_GT(music.timeSamples(), before);
    // Without a list the mirror offers no way to pick another song.
    EXPECT_FALSE(mirror->hasControl(Control::List));
    platform::DrawList list;
    mirror->draw(list);
    const auto shown = std::find_if(list.commands.begin(), list.commands.end(), [](const auto& command) {
      return std::holds_alternative<platform::TextCommand>(command);
    });
    ASSERT_NE(shown, list.commands.end());
    // The first text the mirror draws has to begin with the title of the shared panel's song.
    EXPECT_EQ(std::get<platform::TextCommand>(*shown).text.rfind(song, 0), 0u);
  }
  // Its pause button pauses the one panel.
  game.script->click(game.script->frame() + 1, centreOf(mirror->controlRect(Control::PlayPause)));
  runFrames(game, 3);
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(panel.playing());
}

TEST(Game, TheSceneOptionOpensTheNamedSceneAndRefusesAnUnknownOne) {
  TempFolder folder;
  LaunchOptions options = headless(folder, 0);
  options.startScene = std::string(SceneNames::quickBattle);
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  EXPECT_EQ(game.sceneName(), SceneNames::quickBattle);
  // Opening the fight directly skips the menus that normally prepare the session, so a usable one
  // has to be there all the same.
  EXPECT_EQ(session::GameSession::instance()->difficulty, session::Difficulty::Practice);

  // An unknown scene counts as a usage error: exit code 2, as for incomplete check-png arguments,
  // with the option named on the error stream.
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "1", "--scene", "Nowhere"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("--scene"), std::string::npos);
  EXPECT_EQ(
      run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "2", "--scene", "Sandbox"}), 0);
}

TEST(Game, ThePauseMenuOpensWithFocusAndReturnUsesTheFocusedItem) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;  // after Escape opened the menu
    bool restarted;
    std::string_view scene;
  };
  // The items are Resume, Restart and Exit from top to bottom, and the focus begins on Resume. The
  // number of Down presses therefore decides which one Return uses.
  const Case cases[] = {
      {"Return resumes", {KeyCode::Return}, false, SceneNames::quickBattle},
      {"Escape closes it again", {KeyCode::Escape}, false, SceneNames::quickBattle},
      {"down, Return restarts", {KeyCode::DownArrow, KeyCode::Return}, true, SceneNames::quickBattle},
      {"down twice, Return exits",
       {KeyCode::DownArrow, KeyCode::DownArrow, KeyCode::Return},
       false,
       SceneNames::mainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ScriptedGame game(headless(folder, 0));
    ASSERT_TRUE(game.game);
    startLevelOne(game, false);
    Fight fight(game);
    ASSERT_TRUE(fight.complete());
    // The introduction must be over first, because a running introduction is the sign of a restart
    // below.
    game.engine().runHeadless(GameHost::headlessFrameSeconds, 600,
                              [&] { return !fight.director->introRunning; });
    // Lets the song move on, so that a restart gives a clearly smaller song time than the one
    // noted further down.
    runFrames(game, 30);

    game.script->tapKey(game.script->frame(), KeyCode::Escape);
    runFrames(game, 2);
    ASSERT_TRUE(fight.director->pauseMenuShown);
    EXPECT_EQ(fight.canvas().selected(), fight.find("Resume")) << "the first item has the focus";
    const float songTime = fight.director->songTime;
    // The keys go in one at a time with two frames after each, so the focus has moved before the
    // next key arrives.
    for (KeyCode key : c.keys) {
      game.script->tapKey(game.script->frame(), key);
      runFrames(game, 2);
    }
    runFrames(game, 2);
    ASSERT_EQ(game.sceneName(), c.scene);
    // After Exit the fight's objects are gone with their scene, so the director may not be read
    // any more.
    if (c.scene != SceneNames::quickBattle) continue;
    EXPECT_FALSE(fight.director->pauseMenuShown || fight.director->paused);
    EXPECT_EQ(fight.director->introRunning, c.restarted);
    // Resuming goes on from the noted time or later, whereas a restart falls back behind it. One
    // comparison covers both when set against the restarted flag.
    EXPECT_EQ(fight.director->songTime < songTime, c.restarted);
  }
}

TEST(Game, TheResultsButtonsWorkByKeyPadAndMouse) {
  struct Case {
    const char* name;
    std::function<void(ScriptedGame&, const Fight&, std::uint64_t at)> press;
    std::string_view scene;  // the Battle scene: the level restarted
  };
  // The helpers return functions that are called once the results are open. Their keys lie two
  // frames apart, the first two frames after at.
  const auto keys = [](std::vector<KeyCode> list) {
    return [list](ScriptedGame& g, const Fight&, std::uint64_t at) {
      for (KeyCode key : list) g.script->tapKey(at += 2, key);
    };
  };
  const auto pad = [](std::vector<ControllerButton> list) {
    return [list](ScriptedGame& g, const Fight&, std::uint64_t at) {
      for (ControllerButton button : list) g.script->tapButton(at += 2, button);
    };
  };
  const auto click = [](std::string label) {
    return [label](ScriptedGame& g, const Fight& fight, std::uint64_t at) {
      // The button is looked up at the moment of the press, because it exists only in the fight
      // that is running then.
      const platform::UiElement* button = fight.find(label);
      ASSERT_NE(button, nullptr) << label;
      const platform::Rect r = button->screenRect();
      g.script->click(at, {r.x + r.w / 2, r.y + r.h / 2});
    };
  };
  using K = KeyCode;
  using B = ControllerButton;
  // The buttons are, from left to right, Retry, the one that saves the replay, Level list and Main
  // menu. Two steps right thus reach the list and three the main menu.
  const Case cases[] = {
      {"Return on the focused Retry", keys({K::Return}), SceneNames::quickBattle},
      {"right twice, Return: Level list", keys({K::RightArrow, K::RightArrow, K::Return}),
       SceneNames::levelSelect},
      {"right thrice, Return: Main menu", keys({K::RightArrow, K::RightArrow, K::RightArrow, K::Return}),
       SceneNames::mainMenu},
      {"pad south on Retry", pad({B::South}), SceneNames::quickBattle},
      {"pad right twice, south: Level list", pad({B::DPadRight, B::DPadRight, B::South}),
       SceneNames::levelSelect},
      {"pad right thrice, south: Main menu", pad({B::DPadRight, B::DPadRight, B::DPadRight, B::South}),
       SceneNames::mainMenu},
      {"mouse on Retry", click("Retry"), SceneNames::quickBattle},
      {"mouse on Main menu", click("MainMenu"), SceneNames::mainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ScriptedGame game(headless(folder, 0));
    ASSERT_TRUE(game.game);
    startLevelOne(game, false);
    Fight fight(game);
    ASSERT_TRUE(fight.complete());
    reachResults(game);
    EXPECT_EQ(fight.canvas().selected(), fight.find("Retry")) << "the focus is shown on the first button";
    c.press(game, fight, game.script->frame());
    // The longest script has four presses, at 2, 4, 6 and 8 frames after the start, so twelve
    // frames play them all and leave a few for the scene change.
    runFrames(game, 12);
    ASSERT_EQ(game.sceneName(), c.scene);
    if (c.scene == SceneNames::quickBattle) {
      // A restart stays in the same scene, so its name alone proves nothing; the closed results
      // and the new introduction do.
      EXPECT_FALSE(fight.director->resultsShown);
      EXPECT_TRUE(fight.director->introRunning) << "Retry restarts the level";
    }
  }
}

TEST(Game, TheResultsSaveTheReplayByPadWithThePresetNameAndByMouse) {
  struct Case {
    const char* name;
    std::vector<ControllerButton> buttons;  // after the save button was reached
    const char* clickLabel;                 // or a click on this label of the dialog
    bool saved;
  };
  using B = ControllerButton;
  const Case cases[] = {
      {"pad south on Save", {B::South}, nullptr, true},
      {"pad right, south: Cancel", {B::DPadRight, B::South}, nullptr, false},
      {"mouse on Save", {}, "SaveReplayConfirm", true},
  };
  // 16:05 local time: the hour as it is, so an afternoon run never takes a morning's name.
  platform::Clock::freezeAt(platform::Clock::nowUnixSeconds());
  const std::string preset = platform::Clock::format(platform::Clock::nowLocal(), "MM-dd-yyyy_H-mm");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    ScriptedGame game(headless(folder, 0));
    ASSERT_TRUE(game.game);
    startLevelOne(game, false);
    Fight fight(game);
    ASSERT_TRUE(fight.complete());
    reachResults(game);
    std::uint64_t at = game.script->frame();
    // Right moves from Retry to the save button and South opens the dialog, on frames at + 2 and
    // at + 4. The dialog's own buttons follow at + 8 and at + 12, which the sixteen frames below
    // cover.
    game.script->tapButton(at += 2, B::DPadRight);
    game.script->tapButton(at += 2, B::South);
    for (ControllerButton button : c.buttons) game.script->tapButton(at += 4, button);
    runFrames(game, 16);
    // For the mouse case the dialog is open but untouched at this point, so its button has a place
    // on the screen to click.
    if (c.clickLabel != nullptr) {
      const platform::UiElement* button = fight.find(c.clickLabel);
      ASSERT_NE(button, nullptr);
      const platform::Rect r = button->screenRect();
      game.script->click(game.script->frame() + 1, {r.x + r.w / 2, r.y + r.h / 2});
      runFrames(game, 4);
    }
    const fs::path file = folder / "run" / "data" / "replays" / ("replay_" + preset + ".xml");
    EXPECT_EQ(fs::exists(file), c.saved);
    const platform::UiElement* dialog = fight.find("saveDialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog closes after Save and after Cancel alike; the file tells the two apart.
    EXPECT_FALSE(dialog->visible);
    if (!c.saved) continue;
    // Reads the file back through the replay store, which shows that it is a complete replay and
    // not just a file of the right name.
    const auto record = content::ReplayStore::readReplay(file);
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(record->name, preset);
    EXPECT_EQ(record->levelName, "Level1");
    EXPECT_EQ(record->difficulty, fight.director->setup.difficulty);
  }
  // The clock is shared by the whole process, so it is released for the tests that run after this
  // one.
  platform::Clock::freezeAt(std::nullopt);
}

TEST(Game, EscapeOnTheResultsOpensNoPauseMenuAndTheArrowsStrikeNothing) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  startLevelOne(game, false);
  Fight fight(game);
  ASSERT_TRUE(fight.complete());
  reachResults(game);
  // Tries both ways of opening the pause menu, the key first and the pad's Start button two frames
  // later.
  game.script->tapKey(game.script->frame(), KeyCode::Escape);
  game.script->tapButton(game.script->frame() + 2, ControllerButton::Start);
  runFrames(game, 5);
  EXPECT_FALSE(fight.director->pauseMenuShown);
  EXPECT_FALSE(fight.director->paused);
  EXPECT_TRUE(fight.director->resultsShown);
  EXPECT_FALSE(fight.controls->pauseMenu->visible);

  // A strike would reset the time since the last action; moving along the buttons does not.
  const float sinceAction = fight.director->timeSinceAction;
  game.script->tapKey(game.script->frame(), KeyCode::RightArrow);
  game.script->tapButton(game.script->frame() + 2, ControllerButton::DPadLeft);
  runFrames(game, 4);
  EXPECT_GT(fight.director->timeSinceAction, sinceAction);
  // One step right by key and one step left by pad end on the button where they began.
  EXPECT_EQ(fight.canvas().selected(), fight.find("Retry"));
}

TEST(Game, TheNameFieldTakesKeysAtOnceAndReturnShowsTheLeaderboard) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  platform::Preferences& preferences = game.game->services().preferences;
  // A score that is already stored gives the leaderboard a second row, so the order and the marked
  // line can be checked.
  ASSERT_TRUE(session::storeLocalScore(preferences, "Level1", 500, "Bo"));
  startLevelOne(game, true);  // Normal: the run enters the leaderboard
  Fight fight(game);
  ASSERT_TRUE(fight.complete());
  reachResults(game);
  // At Normal the results ask for a name first, so the focus is on an input field here and not on
  // Retry. The cast gives nullptr if anything else is selected.
  auto* field = dynamic_cast<platform::InputField*>(fight.canvas().selected());
  ASSERT_NE(field, nullptr) << "the name field has the focus";
  EXPECT_TRUE(field->isEditing()) << "without a click";

  // Escape while typing only drops the typing: no pause menu, the entry stays open.
  game.script->typeText(game.script->frame(), "Zed");
  game.script->tapKey(game.script->frame() + 1, KeyCode::Escape);
  runFrames(game, 3);
  EXPECT_FALSE(fight.director->pauseMenuShown);
  EXPECT_TRUE(fight.results->isNameEntryOpen());
  EXPECT_EQ(field->text(), "");

  // Escape has ended the editing, so the field needs a click before it takes text again. The point
  // lies 5 units inside its top left corner.
  game.script->click(game.script->frame(), {field->screenRect().x + 5, field->screenRect().y + 5});
  game.script->typeText(game.script->frame() + 2, "Ada");
  game.script->tapKey(game.script->frame() + 3, KeyCode::Return);
  runFrames(game, 6);
  EXPECT_FALSE(fight.results->isNameEntryOpen());
  EXPECT_TRUE(fight.director->resultsShown) << "Return stored the name and restarted nothing";
  // The store lists the rows from the lowest score up, while the board below shows the highest
  // first. Ada has 0 because the run was ended before anything was struck.
  EXPECT_EQ(*session::readLocalLeaderboard(preferences, "Level1"),
            (std::vector<session::LocalLeaderboardRow>{{0, "Ada"}, {500, "Bo"}}));
  const auto* board = dynamic_cast<const frontend::LeaderboardList*>(fight.find("leaderboard"));
  ASSERT_NE(board, nullptr);
  const std::vector<std::string> lines = board->shownLines();
  // There must be at least one line beyond the two entries, and it stays empty.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "1. Bo 500");
  EXPECT_EQ(lines[1], "2. Ada 0");
  EXPECT_EQ(lines[2], "");
  // Lines count from 0, so 1 is the second line, the entry just made.
  EXPECT_EQ(board->markedLine(), 1);
  EXPECT_EQ(fight.canvas().selected(), fight.find("Retry")) << "on to the buttons";
}

}  // namespace
}  // namespace dojo::app
