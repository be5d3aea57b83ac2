// The TournamentMenu scene played by keys, pointer and pad: the first event the rank admits is
// chosen, one the rank refuses shows the popup and changes nothing, the list scrolls, and
// Escape or the pad's east button close the popup first, then return to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FeedDate.h"
#include "app/Game.h"
#include "app/GameHost.h"
#include "app/GameServices.h"
#include "app/TournamentMenuView.h"
#include "content/TournamentRun.h"
#include "content/TournamentScreen.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Text.h"
#include "session/SceneNames.h"
#include "support/FirstSteps.h"
#include "support/ScriptedGame.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::ControllerButton;
using platform::KeyCode;
using session::SceneNames;

struct TournamentMenuRun {
  platform::test::TempFolder folder;
  ScriptedGame game{[this] {
    LaunchOptions options;
    options.dataDir = (folder / "run").string();
    test::seedFinishedFirstSteps(options.dataDir);
    options.headless = true;
    return options;
  }()};

  // Twelve events, more than the list shows at once; the first one is for rank 5 and up.
  TournamentMenuRun() {
    std::vector<content::TournamentRecord> events;
    for (int i = 0; i < 12; ++i) {
      content::TournamentRecord record;
      record.name = "event" + std::to_string(i);
      record.info.eventName = "Event " + std::to_string(i);
      record.info.songName = "Song " + std::to_string(i);
      record.info.bpm = 120;
      record.info.trackLength = 90;
      record.info.endTime = "31/12/2099 18:00";
      record.info.minRank = i == 0 ? 5 : 0;
      events.push_back(record);
    }
    game.game->services().tournaments->tournaments = events;
    game.engine().scenes().loadScene(SceneNames::tournamentMenu);
    frames(3);
  }
  void frames(int count) { game.engine().runHeadless(GameHost::headlessFrameSeconds, count); }
  std::uint64_t next() const { return game.script->frame() + 1; }
  content::TournamentScreen& screen() {
    return *game.engine().scenes().find("TournamentScreen")->getComponent<content::TournamentScreen>();
  }
  TournamentMenuView& view() {
    return *game.engine().scenes().find("TournamentScreen")->getComponent<TournamentMenuView>();
  }
  const platform::Selectable* focused() { return game.menu().canvas().selected(); }
};

TEST(TournamentMenu, KeysChooseRefuseAndLeave) {
  TournamentMenuRun run;
  ASSERT_EQ(run.game.sceneName(), SceneNames::tournamentMenu);
  EXPECT_EQ(run.screen().selected, 1u);  // the first the rank admits, not the first listed
  ASSERT_EQ(run.view().rows().size(), 12u);
  EXPECT_EQ(run.focused(), run.view().rows()[1]);

  // Up to the refused event, Return: the popup, nothing else changes.
  std::uint64_t at = run.next();
  run.game.script->tapKey(at, KeyCode::UpArrow);
  run.game.script->tapKey(at + 2, KeyCode::Return);
  run.frames(5);
  EXPECT_TRUE(run.screen().popup.shown);
  EXPECT_EQ(run.screen().popup.text, frontend::LocalizationManager::getText("error_low_rank"));
  EXPECT_EQ(run.screen().selected, 1u);
  EXPECT_EQ(run.screen().songTitle, "Song 1");
  EXPECT_EQ(run.focused(), &run.view().popupButton());

  // Escape closes the popup first, then leaves.
  run.game.script->tapKey(run.next(), KeyCode::Escape);
  run.frames(3);
  EXPECT_FALSE(run.screen().popup.shown);
  EXPECT_EQ(run.game.sceneName(), SceneNames::tournamentMenu);
  run.game.script->tapKey(run.next(), KeyCode::Escape);
  run.frames(3);
  EXPECT_EQ(run.game.sceneName(), SceneNames::mainMenu);
}

TEST(TournamentMenu, EventsFromTheCachedFeedAreMarkedOfflineWithItsDate) {
  TournamentMenuRun run;
  EXPECT_EQ(run.view().offlineLine().text, "");
  content::TournamentRun& events = *run.game.game->services().tournaments;
  events.offlineSince = 1735668000;
  run.frames(1);
  EXPECT_EQ(run.view().offlineLine().text, frontend::LocalizationManager::formatText(
                                               "tournament_offline", {{"date", feedDateText(1735668000)}}));
  EXPECT_NE(run.view().offlineLine().text.find("offline"), std::string::npos);
  events.offlineSince.reset();
  run.frames(1);
  EXPECT_EQ(run.view().offlineLine().text, "");
}

TEST(TournamentMenu, PointerAndPadChooseScrollAndLeave) {
  TournamentMenuRun run;
  run.game.script->click(run.next(), run.game.centreOfNamed("Event3"));
  run.frames(3);
  EXPECT_EQ(run.screen().selected, 3u);
  EXPECT_EQ(run.screen().songTitle, "Song 3");

  // The wheel over the list moves it.
  const float before = run.view().rows()[0]->screenRect().y;
  std::uint64_t at = run.next();
  run.game.script->movePointer(at, run.game.centreOfNamed("Event2"));
  run.game.script->at(at + 1, platform::WheelEvent{{0, -3}});
  run.frames(20);
  EXPECT_LT(run.view().rows()[0]->screenRect().y, before);

  // The pad: down from the focused row, South chooses; a row out of view is scrolled into it.
  run.game.script->connectController(run.next(), "pad");
  run.frames(2);
  run.game.menu().canvas().setSelected(run.view().rows()[8]);
  at = run.next();
  for (int i = 0; i < 3; ++i)
    run.game.script->tapButton(at + 2 * static_cast<std::uint64_t>(i), ControllerButton::DPadDown);
  run.game.script->tapButton(at + 6, ControllerButton::South);
  run.frames(9);
  EXPECT_EQ(run.screen().selected, 11u);
  const platform::Rect list = run.view().rows()[11]->parent()->parent()->screenRect();
  const platform::Rect row = run.view().rows()[11]->screenRect();
  EXPECT_GE(row.y, list.y);
  EXPECT_LE(row.y + row.h, list.y + list.h + 0.5f);

  run.game.script->tapButton(run.next(), ControllerButton::East);
  run.frames(3);
  EXPECT_EQ(run.game.sceneName(), SceneNames::mainMenu);
}

}  // namespace
}  // namespace dojo::app
