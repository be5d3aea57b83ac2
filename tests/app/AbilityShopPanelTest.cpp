/*
 * Runs the whole game headless on scripted key presses and checks that the ability shop opens from
 * the main menu, sells an ability and closes again. The taps are parsed first and handed to the
 * game, which the test then steps frame by frame, because the panel and its dialog are there for
 * part of the run only. What was bought is read back through the ability manager at the end. A
 * second test covers the parsing of taps alone.
 */
#include "app/AbilityShopPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/GameHost.h"
#include "app/ScriptedTaps.h"
#include "combat/AbilityManager.h"
#include "frontend/AbilityShopView.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "support/FirstSteps.h"
#include "support/MainMenuButtons.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::KeyCode;
using platform::test::TempFolder;

// From the main menu by keys: down to Abilities, open it, buy the first ability, leave.
TEST(AbilityShopPanel, TheMainMenusAbilitiesButtonOpensTheShopAndEscapeLeavesIt) {
  TempFolder folder;
  LaunchOptions options;
  options.dataDir = (folder / "run").string();
  test::seedFinishedFirstSteps(options.dataDir);
  options.headless = true;
  options.vsync = false;
  options.frames = 40;
  std::vector<std::string> keys;
  // One press for each button above Abilities, at frames 2, 4, 6 and so on; with more than five of
  // them the presses would run into the Return at frame 12.
  for (int i = 0; i < test::mainMenuButtonsAbove("Abilities"); ++i)
    keys.push_back("DownArrow@" + std::to_string(2 + 2 * i));
  // The three Returns open the shop, pick the first ability and confirm its dialog, in that order.
  for (const char* rest : {"Return@12", "Return@18", "Return@24", "Escape@30"}) keys.push_back(rest);
  auto taps = scriptedTaps(keys);
  ASSERT_TRUE(taps) << taps.error();
  std::unique_ptr<Game> game = Game::start(options, std::move(*taps));
  ASSERT_TRUE(game);
  platform::Engine& engine = game->host().engine();
  ASSERT_NE(combat::AbilityManager::instance(), nullptr) << "the main menu puts the run's manager in place";
  platform::Scene& menu = engine.scenes().activeScene();
  bool sawDialog = false;
  bool sawShop = false;
  for (int frame = 0; frame < 40; ++frame) {
    game->host().run(1);
    if (platform::Object* panel = menu.find("AbilityShop")) {
      sawShop = true;
      auto* view = panel->getComponent<frontend::AbilityShopView>();
      ASSERT_NE(view, nullptr);
      sawDialog = sawDialog || view->dialogVisible();
      EXPECT_FALSE(menu.find("Interface")->activeSelf()) << "the menu sleeps under the panel";
    }
  }
  EXPECT_TRUE(sawShop);
  EXPECT_TRUE(sawDialog);
  EXPECT_EQ(menu.find("AbilityShop"), nullptr) << "Escape closed the panel";
  EXPECT_TRUE(menu.find("Interface")->activeSelf());
  // Buying leaves the ability Unlocked; switching it on would be a step of its own.
  const auto stored = combat::AbilityManager::instance()->load();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->points, 8500);
  EXPECT_EQ(stored->records.front().state, combat::AbilityState::Unlocked);
}

// The last three fail on the frame number: none at all, a negative one, and digits with a letter
// behind them.
TEST(ScriptedTaps, BadTapsAreNamed) {
  for (const char* bad : {"Return", "Nokey@3", "Return@x", "Return@", "Return@-1", "Return@3x"}) {
    auto taps = scriptedTaps({bad});
    ASSERT_FALSE(taps) << bad;
    EXPECT_NE(taps.error().find(bad), std::string::npos) << taps.error();
  }
  auto good = scriptedTaps({"Escape@0", "F5@12"});
  ASSERT_TRUE(good) << good.error();
  EXPECT_FALSE((*good)->finished());
}

}  // namespace
}  // namespace dojo::app
