#include "app/Game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/BattleControls.h"
#include "app/CommandLine.h"
#include "frontend/FocusClickSound.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "platform/drawing/PngCheck.h"
#include "platform/helpers/Log.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/services/QualitySettings.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::app {
namespace {

namespace fs = std::filesystem;
using platform::ControllerButton;
using platform::KeyCode;
using platform::ScriptedInput;
using platform::test::TempFolder;
using session::SceneNames;

int run(std::vector<std::string> args) {
  args.insert(args.begin(), "downbeat");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return runCommandLine(int(argv.size()), argv.data());
}

LaunchOptions headless(const TempFolder& folder, std::int64_t frames) {
  LaunchOptions options;
  options.dataDir = (folder / "run").string();
  options.headless = true;
  options.frames = frames;
  return options;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A game whose input is scripted after start, once the menu's buttons exist.
struct ScriptedGame {
  std::unique_ptr<Game> game;
  ScriptedInput* script = nullptr;

  explicit ScriptedGame(LaunchOptions options) {
    auto input = std::make_unique<ScriptedInput>();
    script = input.get();
    game = Game::start(options, std::move(input));
  }
  platform::Engine& engine() { return game->host().engine(); }
  std::string sceneName() { return engine().scenes().activeScene().name(); }
  frontend::MenuScreen& menu() {
    platform::Object* ui = engine().scenes().find("Interface");
    EXPECT_NE(ui, nullptr);
    return *ui->getComponent<frontend::MenuScreen>();
  }
  platform::Point centreOf(const std::string& label) {
    frontend::MenuButton* button = menu().button(label);
    EXPECT_NE(button, nullptr) << label;
    const platform::Rect r = button->screenRect();
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
};

// The main menu's line about progress that will not be saved; nullptr when it shows none.
const platform::Text* storageNotice(Game& game) {
  platform::Object* ui = game.host().engine().scenes().find("Interface");
  auto* menu = ui != nullptr ? ui->getComponent<frontend::MenuScreen>() : nullptr;
  if (menu == nullptr) return nullptr;
  return dynamic_cast<const platform::Text*>(menu->canvas().root().find("StorageNotice"));
}

TEST(Game, HeadlessStartUpMakesTheDataFolderPreferencesAndLog) {
  TempFolder folder;
  {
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
  EXPECT_EQ(run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "10"}), 0);
  EXPECT_EQ(
      run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "3", "--screenshot", shot}), 0);
  EXPECT_EQ(platform::checkPng(shot, 1280, 720), std::nullopt);

  std::ofstream(folder / "not-a.png") << "text";
  testing::internal::CaptureStdout();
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
  EXPECT_TRUE(game->saveScreenshot(folder / "shot.png").has_value());
  EXPECT_FALSE(fs::exists(folder / "shot.png"));
}

struct QuitScript {
  const char* name;
  std::function<void(ScriptedGame&)> script;
};

void PrintTo(const QuitScript& script, std::ostream* out) { *out << script.name; }

class MenuQuit : public testing::TestWithParam<QuitScript> {};

TEST_P(MenuQuit, QuitButtonEndsTheRun) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 600));
  ASSERT_TRUE(game.game);
  GetParam().script(game);
  const std::int64_t ran = game.game->run();
  EXPECT_LT(ran, 20) << "the menu did not quit";
  EXPECT_TRUE(game.engine().quitRequested());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, MenuQuit,
    testing::Values(QuitScript{"Keyboard",
                               [](ScriptedGame& g) {
                                 g.script->tapKey(2, KeyCode::DownArrow);
                                 g.script->tapKey(4, KeyCode::DownArrow);
                                 g.script->tapKey(7, KeyCode::Return);
                               }},
                    QuitScript{"Gamepad",
                               [](ScriptedGame& g) {
                                 g.script->tapButton(2, ControllerButton::DPadDown);
                                 g.script->tapButton(4, ControllerButton::DPadDown);
                                 g.script->tapButton(7, ControllerButton::South);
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
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 5);
  EXPECT_EQ(tick->played(), 2u);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 1);
  EXPECT_EQ(game.sceneName(), SceneNames::levelSelect);
  const auto catalog = session::loadLevelCatalog();
  ASSERT_TRUE(catalog.ok());
  for (const session::CatalogLevel& level : catalog->levels) {
    const std::string label = std::to_string(level.number) + "   " + level.title + "   " +
                              std::to_string(static_cast<int>(level.bpm)) + " bpm";
    EXPECT_NE(game.menu().button(label), nullptr) << label;
  }
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 1);
  EXPECT_EQ(game.game->saveScreenshot(options.screenshot), std::nullopt);
  EXPECT_EQ(platform::checkPng(options.screenshot, 1280, 720), std::nullopt);

  // The first level has the focus on arrival: down to the second and start it, at Normal.
  game.script->tapKey(9, KeyCode::DownArrow);
  game.script->tapKey(11, KeyCode::Return);
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 6);
  EXPECT_EQ(game.sceneName(), SceneNames::quickBattle);
  ASSERT_NE(session::GameSession::instance(), nullptr);
  EXPECT_EQ(session::GameSession::instance()->levelName, "Level2");
  EXPECT_EQ(session::GameSession::instance()->difficulty, session::Difficulty::Normal);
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
    ScriptedGame game(options);
    if (!game.game) GTEST_SKIP() << "no video driver opens a window here";
    EXPECT_EQ(game.game->run(), 4);
    EXPECT_EQ(game.game->saveScreenshot(folder / "shot.png"), std::nullopt);
    EXPECT_EQ(platform::checkPng(folder / "shot.png", 1280, 720), std::nullopt);
  }
  options.frames.reset();
  ScriptedGame game(options);
  ASSERT_TRUE(game.game);
  game.script->tapKey(1, KeyCode::DownArrow);
  game.script->tapKey(3, KeyCode::DownArrow);
  game.script->tapKey(5, KeyCode::Return);
  EXPECT_EQ(game.game->run(), 6);
}

TEST(Game, StartsWithDefaultsWhenThePreferencesAreNotADatabase) {
  TempFolder folder;
  const fs::path data = folder / "run" / "data";
  fs::create_directories(data);
  std::ofstream(data / "preferences.db") << "these are not preferences";
  platform::log::startCapture();
  EXPECT_EQ(run({"--data-dir", (folder / "run").string(), "--headless", "--frames", "3"}), 0);
  platform::log::stopCapture();

  int movedAside = 0;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.path().filename().string().starts_with("preferences.db.broken-")) {
      ++movedAside;
      EXPECT_EQ(readFile(entry.path()), "these are not preferences");
    }
  }
  EXPECT_EQ(movedAside, 1);
  EXPECT_EQ(platform::Preferences(data / "preferences.db").integrityCheck(), "ok");
}

// Where progress cannot be saved the game still starts, and its main menu says why.
TEST(Game, StartsWithANoticeWhenProgressCannotBeSaved) {
  struct Case {
    const char* name;
    // Makes the situation inside the folder and returns the data folder option ("" for none).
    std::string (*make)(const fs::path& folder);
    const char* reason;
  };
  const Case cases[] = {
      {"read-only preferences file",
       [](const fs::path& folder) {
         { platform::Preferences(folder / "run" / "data" / "preferences.db").setInt("PLAYER_EXP", 77); }
         fs::permissions(folder / "run" / "data" / "preferences.db", fs::perms::owner_read);
         return (folder / "run").string();
       },
       "preferences.db is read-only"},
      {"data folder that cannot be made",
       [](const fs::path& folder) {
         fs::create_directories(folder / "locked");
         fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return (folder / "locked" / "run").string();
       },
       "cannot create folder"},
      {"read-only home",
       [](const fs::path& folder) {
         fs::create_directories(folder / "home");
         fs::permissions(folder / "home", fs::perms::owner_read | fs::perms::owner_exec);
         setenv("HOME", (folder / "home").c_str(), 1);
         for (const char* variable : {"DOJO_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(variable);
         return std::string();
       },
       "cannot create folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DOJO_EXPECT_UNPRIVILEGED([&c] {
      TempFolder folder;
      fs::create_directories(folder / "run" / "data");
      LaunchOptions options = headless(folder, 5);
      options.dataDir = c.make(folder.path());
      std::unique_ptr<Game> game = Game::start(options);
      ASSERT_TRUE(game) << "the game must start";
      EXPECT_EQ(game->run(), 5);
      const platform::Text* notice = storageNotice(*game);
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(notice->text.starts_with("Progress will not be saved: ")) << notice->text;
      EXPECT_NE(notice->text.find(c.reason), std::string::npos) << notice->text;
      EXPECT_EQ(game->services().preferences.getInt("PLAYER_EXP"),
                std::string(c.name).starts_with("read-only p") ? 77 : 0);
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
  game.script->click(1, game.centreOf("Quick Battle"));
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 4);
  ASSERT_EQ(game.sceneName(), SceneNames::quickBattle);
  const auto* session = session::GameSession::instance();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->levelName, "Level1");
  EXPECT_TRUE(session->enemySet.has_value());
  ASSERT_NE(session::LevelDirector::instance(), nullptr);
  EXPECT_EQ(session::LevelDirector::instance()->bpm, session->track.bpm);
}

TEST(Game, LeavingACatalogFightReachesTheLevelList) {
  TempFolder folder;
  ScriptedGame game(headless(folder, 0));
  ASSERT_TRUE(game.game);
  game.script->click(1, game.centreOf("Quick Battle"));
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 4);
  ASSERT_EQ(game.sceneName(), SceneNames::quickBattle);
  platform::Object* stage = game.engine().scenes().find("Stage");
  ASSERT_NE(stage, nullptr);
  auto* controls = stage->getComponent<BattleControls>();
  ASSERT_NE(controls, nullptr);
  controls->act("Exit");  // the pause menu's button
  game.engine().runHeadless(GameHost::headlessFrameSeconds, 2);
  EXPECT_EQ(game.sceneName(), SceneNames::levelSelect);
  EXPECT_NE(game.menu().button("Back"), nullptr);
}

}  // namespace
}  // namespace dojo::app
