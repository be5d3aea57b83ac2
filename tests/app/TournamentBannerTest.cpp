// The main menu's event banner in a headless game against a local event server: it shows the
// first event the rank admits and opens the tournament screen by mouse, keys and pad; without a
// server the Tournaments button says why nothing opens.
#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "app/GameHost.h"
#include "app/GameServices.h"
#include "app/SceneData.h"
#include "content/TournamentInfo.h"
#include "content/TournamentList.h"
#include "content/TournamentRun.h"
#include "frontend/LocalizationManager.h"
#include "platform/input/InputEvent.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/xml/Xml.h"
#include "session/SceneNames.h"
#include "support/FirstSteps.h"
#include "support/HttpTestServer.h"
#include "support/RunUntil.h"
#include "support/ScriptedGame.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::ControllerButton;
using platform::KeyCode;
using session::SceneNames;

std::string levelSet(const std::string& name) {
  return platform::AtomicFile::readText(std::filesystem::path(DOJO_SOURCE_DATA_DIR) / "LevelSets" / name)
      .value();
}

// The order matters: "pros" is listed first but asks for rank 5, so "cup", which asks for rank 0,
// is the first event a new player may enter.
void serveEvents(test::HttpTestServer& server) {
  content::TournamentList list;
  for (const auto& [name, minRank] : {std::pair{"pros", 5}, std::pair{"cup", 0}}) {
    content::TournamentInfo info;
    // The name is a plain character pointer here. Wrapping the literal in a string compares the
    // text, not the addresses.
    info.eventName = name == std::string("cup") ? "Winter Cup" : "Pro League";
    info.songName = "Song";
    info.bpm = 128;
    info.trackLength = 183.25f;
    // Far enough ahead that the events are still open, as these tests pass no clock of their own.
    info.endTime = "31/12/2099 18:00";
    info.minRank = minRank;
    info.badgeFirst = "gold";
    list.names.push_back(name);
    server.route("/" + std::string(name) + "_enemy_set.xml", {200, levelSet("level1_enemy.xml"), {}, 0});
    server.route("/" + std::string(name) + "_chunk_set.xml", {200, levelSet("level1_chunk.xml"), {}, 0});
    server.route("/" + std::string(name) + "_info.xml", {200, platform::toXml(info), {}, 0});
  }
  // Served after the loop, when the list holds both names.
  server.route("/tournaments.xml", {200, platform::toXml(list), {}, 0});
}

// Prepares the data folder before a game is built from the options. An empty server leaves the
// preference unset, which is what the second test needs.
LaunchOptions menuOptions(const platform::test::TempFolder& folder, const std::string& server) {
  LaunchOptions options;
  options.dataDir = (folder / "run").string();
  test::seedFinishedFirstSteps(options.dataDir);
  if (!server.empty()) {
    // The object lives only inside this block, so it is gone before the game opens the same
    // preferences file.
    platform::Preferences preferences(platform::DataFolders::resolve(options.dataDir).preferencesFile());
    preferences.setString("tournamentServer", server);
  }
  options.headless = true;
  options.frames = 0;
  options.startScene = std::string(SceneNames::mainMenu);
  return options;
}

void runFrames(ScriptedGame& game, std::int64_t frames) {
  game.engine().runHeadless(GameHost::headlessFrameSeconds, frames);
}

// Every text drawn inside the element, joined.
std::string textsIn(const platform::UiElement& element) {
  // Only direct children are visited, and hidden ones are skipped. A bar follows each text, so a
  // search for "|Winter Cup|" matches a whole text that has another one before it.
  std::string texts;
  for (const auto& child : element.children())
    if (const auto* text = dynamic_cast<const platform::Text*>(child.get()); text && child->visible)
      texts += text->text + "|";
  return texts;
}

TEST(TournamentBanner, ShowsTheFirstEligibleEventAndOpensTheTournamentsByMouseKeysAndPad) {
  struct Way {
    const char* name;
    std::function<void(ScriptedGame&)> use;
  };
  const Way ways[] = {
      {"mouse",
       [](ScriptedGame& game) {
         // Input is scheduled by frame number, and the current frame has already been played, so
         // the next one is the earliest that can be used.
         game.script->click(game.script->frame() + 1, game.centreOfNamed("TournamentBanner"));
       }},
      {"keys",
       [](ScriptedGame& game) {
         // Left moves the focus to the banner. Return follows two frames later, so that the move
         // has taken effect before the press.
         game.script->tapKey(game.script->frame() + 1, KeyCode::LeftArrow);
         game.script->tapKey(game.script->frame() + 3, KeyCode::Return);
       }},
      {"pad",
       [](ScriptedGame& game) {
         game.script->tapButton(game.script->frame() + 1, ControllerButton::DPadLeft);
         game.script->tapButton(game.script->frame() + 3, ControllerButton::South);
       }},
  };
  // One server answers for the three ways, while each way gets its own folder and game and so
  // starts from the same state.
  test::HttpTestServer server;
  serveEvents(server);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    platform::test::TempFolder folder;
    ScriptedGame game(menuOptions(folder, server.url("/")));
    ASSERT_TRUE(game.game);
    // Until the screen of its own joins the game, an empty scene stands in for it.
    if (!game.engine().scenes().hasScene(SceneNames::tournamentMenu))
      game.engine().scenes().registerScene(std::string(SceneNames::tournamentMenu), {});
    platform::UiElement* banner = game.menu().canvas().root().find("TournamentBanner");
    ASSERT_NE(banner, nullptr);
    // The events arrive over HTTP at a time no frame count can foretell, so this waits for the
    // banner to show and gives up after 30 seconds.
    ASSERT_TRUE(test::runFramesUntil([&] { runFrames(game, 1); }, [&] { return banner->visible; },
                                     std::chrono::seconds(30)));
    EXPECT_NE(textsIn(*banner).find("|Winter Cup|"), std::string::npos) << textsIn(*banner);
    way.use(game);
    // Six frames cover the later of the two taps, three frames ahead, and leave a few for the
    // scene to change.
    runFrames(game, 6);
    EXPECT_EQ(game.sceneName(), SceneNames::tournamentMenu);
  }
}

TEST(TournamentBanner, WithoutAServerTheButtonSaysWhyAndTheFirstMenusBadgesStayForTheRun) {
  platform::test::TempFolder folder;
  ScriptedGame game(menuOptions(folder, ""));
  ASSERT_TRUE(game.game);
  EXPECT_FALSE(game.menu().canvas().root().find("TournamentBanner")->visible);
  game.script->click(game.script->frame() + 1, game.centreOf("Tournaments"));
  runFrames(game, 4);
  EXPECT_EQ(game.sceneName(), SceneNames::mainMenu);
  const auto* notice = dynamic_cast<const platform::Text*>(game.menu().canvas().root().find("Notice"));
  ASSERT_NE(notice, nullptr);
  // Compared with the looked-up text, so the check holds in whichever language is active.
  EXPECT_EQ(notice->text, frontend::LocalizationManager::getText("tournament_no_server"));

  // A reference to the list held by the game's services, not a copy: the change below is made to
  // the run's own state.
  std::vector<content::Badge>& badges = game.game->services().tournaments->badges.badges;
  const std::size_t configured = loadMenuSceneData(SceneNames::mainMenu).tournamentBanner.badges.size();
  // With at least two badges the list is not empty after one has been taken away.
  ASSERT_GT(configured, 1u);
  EXPECT_EQ(badges.size(), configured);
  // Marks the list. If loading the menu again filled it from the scene data, the count would be
  // back at the configured number.
  badges.pop_back();
  game.engine().scenes().loadScene(SceneNames::mainMenu);
  runFrames(game, 2);
  EXPECT_EQ(badges.size(), configured - 1);
}

}  // namespace
}  // namespace dojo::app
