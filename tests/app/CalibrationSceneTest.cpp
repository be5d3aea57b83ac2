#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CalibrationSceneData.h"
#include "app/CommandLine.h"
#include "app/Game.h"
#include "combat/Calibration.h"
#include "frontend/CalibrationView.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "session/SceneNames.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::ControllerButton;
using platform::KeyCode;
using platform::test::TempFolder;
using session::SceneNames;

struct CalibrationGame {
  explicit CalibrationGame(const TempFolder& folder, std::string startScene = {}) {
    LaunchOptions options;
    options.dataDir = (folder / "run").string();
    options.headless = true;
    options.startScene = std::move(startScene);
    auto input = std::make_unique<platform::ScriptedInput>();
    script = input.get();
    game = Game::start(options, std::move(input));
  }
  std::string sceneName() { return game->host().engine().scenes().activeScene().name(); }
  void run(std::int64_t frames) {
    for (std::int64_t i = 0; i < frames; ++i) game->host().engine().runFrame(1.0 / 60);
  }

  std::unique_ptr<Game> game;
  platform::ScriptedInput* script = nullptr;
};

TEST(CalibrationScene, AFirstStartCalibratesAndAStoredDelayOrAnAskedSceneDoesNot) {
  struct Case {
    bool storedDelay;
    std::string asked;
    std::string_view opens;
  };
  const Case cases[] = {
      {false, "", SceneNames::calibration},
      {true, "", SceneNames::mainMenu},
      {false, "MainMenu", SceneNames::mainMenu},
      {false, "Sandbox", SceneNames::sandbox},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (c.storedDelay) {
      std::filesystem::create_directories(folder / "run" / "data");
      platform::Preferences stored(folder / "run" / "data" / "preferences.db");
      ASSERT_TRUE(stored.setFloat("InputDelay", 40));
      ASSERT_TRUE(stored.save());
    }
    CalibrationGame game(folder, c.asked);
    ASSERT_TRUE(game.game);
    EXPECT_EQ(game.sceneName(), c.opens) << "stored " << c.storedDelay << ", asked \"" << c.asked << "\"";
  }
}

TEST(CalibrationScene, TapsAreStoredAndEscapeOrThePadsEastLeavesForTheMenu) {
  for (const bool pad : {false, true}) {
    TempFolder folder;
    CalibrationGame game(folder);
    ASSERT_TRUE(game.game);
    ASSERT_EQ(game.sceneName(), SceneNames::calibration);
    // One tap 50 ms after the third beat: the scene's first frame plays script frame 0, so
    // script frame 63 comes 63 / 60 s = 1.05 s after it.
    ASSERT_EQ(game.script->frame(), 0u);
    game.script->tapKey(63, KeyCode::LeftArrow);
    game.run(5.2 * 60);
    const combat::Calibration* calibration = combat::Calibration::instance();
    ASSERT_NE(calibration, nullptr);
    EXPECT_EQ(calibration->tapCount(), 1);
    platform::Preferences& preferences = game.game->services().preferences;
    EXPECT_NEAR(preferences.getFloat("InputDelay", -1), 85, 0.5) << "(120 + 50) / 2";
    EXPECT_FLOAT_EQ(preferences.getFloat("InputDelaySpread", -1), 0);

    const auto next = game.script->frame();
    if (pad)
      game.script->tapButton(next, ControllerButton::East);
    else
      game.script->tapKey(next, KeyCode::Escape);
    game.run(3);
    EXPECT_EQ(game.sceneName(), SceneNames::mainMenu) << (pad ? "pad" : "Escape");
    EXPECT_EQ(combat::Calibration::instance(), nullptr) << "it ends with its scene";
  }
}

TEST(CalibrationScene, TheSceneDataIsReadStrictly) {
  auto shipped = platform::Resources::shared().loadText("scenes/Calibration");
  ASSERT_TRUE(shipped) << shipped.error();
  auto data = parseCalibrationSceneData(*shipped);
  ASSERT_TRUE(data) << data.error();
  EXPECT_FLOAT_EQ(data->bpm, 120);

  struct Case {
    std::string from, to, error;
  };
  const Case cases[] = {
      {"\"bpm\": 120", "\"bpm\": 0", "calibration.bpm must be above 0"},
      {"\"bpm\": 120", "\"beats\": 120", "calibration.bpm is missing"},
      {"\"waiting\":", "\"wait\":", "calibration.result.waiting is missing"},
      {"\"restA\": 560", "\"restA\": \"left\"", "calibration.markers.restA is not a number"},
      {"{ \"rect\": [324, 300, 140, 96], \"label\": \"calibration_up\" },", "", "needs four buttons"},
      {"\"calibration\": {", "\"calibration\": [{", "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string text = *shipped;
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, c.from.size(), c.to);
    auto broken = parseCalibrationSceneData(text);
    ASSERT_FALSE(broken) << c.to;
    EXPECT_NE(broken.error().find(c.error), std::string::npos) << broken.error();
  }
}

}  // namespace
}  // namespace dojo::app
