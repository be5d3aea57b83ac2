/*
 * Plays the ability shop through its command on a temporary data folder, then checks the scene
 * data the shop is built from. Each command is a run of its own, so points and ability states pass
 * from one to the next through the stored AbilityList alone; the tests read or replace that text
 * directly to see that refused commands leave it as it was. The last two tests need no folder:
 * they load the shipped abilities to check their prices and effects, and parse small texts with
 * one fault each.
 */
#include "app/ShopCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "app/AbilitySceneData.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

// One player's data folder with the shop command bound to it. Nothing is kept in memory between
// calls, so each answer is read from disk again.
struct ShopFolder {
  // Puts the command name first and the flags last, so {"unlock", "HeadStart"} becomes shop unlock
  // HeadStart --json --data-dir DIR. A lone {"unlock"} is followed directly by the flags, which is
  // how the steps below test a missing name.
  CommandOutcome shop(std::vector<std::string> args) {
    args.insert(args.begin(), "shop");
    args.insert(args.end(), {"--json", "--data-dir", dir.path().string()});
    return runShopCommand(args);
  }
  // The parse does not throw; output that is no JSON comes back as a discarded value.
  nlohmann::json list() {
    const CommandOutcome listed = shop({"list"});
    EXPECT_EQ(listed.exitCode, 0) << listed.errors;
    return nlohmann::json::parse(listed.output, nullptr, false);
  }
  // Asks the command for a new list each time. "absent" is the answer for a name the shop does not
  // know, and the steps below expect it for such names.
  std::string stateOf(const std::string& name) {
    const nlohmann::json listed = list();
    for (const auto& ability : listed["abilities"])
      if (ability["name"] == name) return ability["state"];
    return "absent";
  }
  // The stored text as it is, without the command's reading of it, so two calls can be compared
  // for any change at all.
  std::string storedText() const {
    platform::Preferences preferences(platform::DataFolders::resolve(dir.path().string()).preferencesFile());
    return preferences.getString("AbilityList");
  }
  // Puts a text into the store past the shop's own checks, which is the way to get a broken list
  // there. The folders have to exist before the file is opened, and the local store is gone again
  // before a command opens the same file.
  void store(const std::string& text) const {
    const platform::DataFolders folders = platform::DataFolders::resolve(dir.path().string());
    ASSERT_TRUE(folders.create());
    platform::Preferences preferences(folders.preferencesFile());
    preferences.setString("AbilityList", text);
  }
  TempFolder dir;
};

TEST(ShopCommand, AFreshFolderListsEveryAbilityLockedWith9500Points) {
  ShopFolder folder;
  const nlohmann::json fresh = folder.list();
  EXPECT_EQ(fresh["points"], 9500);
  EXPECT_EQ(fresh["maxActive"], 3);
  ASSERT_EQ(fresh["abilities"].size(), 8u);
  for (const auto& ability : fresh["abilities"]) {
    EXPECT_EQ(ability["state"], "Locked") << ability.dump();
    for (const char* key : {"name", "cost", "effect", "value", "multiply"})
      EXPECT_TRUE(ability.contains(key));
  }
  EXPECT_EQ(fresh["abilities"][0]["name"], "HeadStart");
  EXPECT_EQ(fresh["abilities"][0]["effect"], "ScoreEffect");
}

// One player's way through the shop: each step's exit code, the points and the state it leaves.
TEST(ShopCommand, UnlocksSwitchesAndRefusesWithoutChangingAnything) {
  // Points and state are what a new list shows after the step, for refused steps too.
  struct Step {
    std::vector<std::string> args;
    int exitCode;
    int points;
    const char* name;
    const char* state;
  };
  // The points follow the prices: 9500 less 1000, 1500, 2000 and 2000 leaves 3000, too few for
  // FullCharge. Exit code 1 is a known ability in the wrong state or beyond the limits; 2 is an
  // unknown name or subcommand, or a name left out. Switching on or off costs nothing, and a reset
  // gives back all points and locks what was bought.
  const Step steps[] = {
      {{"unlock", "HeadStart"}, 0, 8500, "HeadStart", "Unlocked"},
      {{"unlock", "HeadStart"}, 1, 8500, "HeadStart", "Unlocked"},
      {{"on", "ExtraHeart"}, 1, 8500, "ExtraHeart", "Locked"},
      {{"unlock", "ExtraHeart"}, 0, 7000, "ExtraHeart", "Unlocked"},
      {{"unlock", "StoredPower"}, 0, 5000, "StoredPower", "Unlocked"},
      {{"unlock", "BigArena"}, 0, 3000, "BigArena", "Unlocked"},
      {{"unlock", "FullCharge"}, 1, 3000, "FullCharge", "Locked"},  // 4500 points needed
      {{"on", "HeadStart"}, 0, 3000, "HeadStart", "Active"},
      {{"on", "HeadStart"}, 1, 3000, "HeadStart", "Active"},
      {{"on", "ExtraHeart"}, 0, 3000, "ExtraHeart", "Active"},
      {{"on", "StoredPower"}, 0, 3000, "StoredPower", "Active"},
      {{"on", "BigArena"}, 1, 3000, "BigArena", "Unlocked"},  // three are on: the most
      {{"off", "BigArena"}, 1, 3000, "BigArena", "Unlocked"},
      {{"off", "HeadStart"}, 0, 3000, "HeadStart", "Unlocked"},
      {{"on", "BigArena"}, 0, 3000, "BigArena", "Active"},
      {{"unlock", "NoSuchThing"}, 2, 3000, "NoSuchThing", "absent"},
      {{"on", "NoSuchThing"}, 2, 3000, "NoSuchThing", "absent"},
      {{"fly"}, 2, 3000, "HeadStart", "Unlocked"},
      {{"unlock"}, 2, 3000, "HeadStart", "Unlocked"},
      {{"reset"}, 0, 9500, "BigArena", "Locked"},
  };
  // One folder for all steps: each starts from what the one before it left, so steps cannot be
  // moved or taken out alone.
  ShopFolder folder;
  for (const Step& step : steps) {
    // Taken before the command runs, for the comparison after a refusal.
    const std::string before = folder.storedText();
    const CommandOutcome outcome = folder.shop(step.args);
    const std::string what = step.args.front() + (step.args.size() > 1 ? " " + step.args[1] : "");
    EXPECT_EQ(outcome.exitCode, step.exitCode) << what << ": " << outcome.errors;
    if (step.exitCode != 0) {
      EXPECT_FALSE(outcome.errors.empty()) << what << " says why";
      // The comparison is skipped when no list was stored before the step.
      if (!before.empty()) {
        EXPECT_EQ(folder.storedText(), before) << what << " changed the stored list";
      }
    }
    EXPECT_EQ(folder.list()["points"], step.points) << what;
    EXPECT_EQ(folder.stateOf(step.name), step.state) << what;
  }
}

TEST(ShopCommand, AnUnreadableListIsLeftAsStoredUntilReset) {
  // The first text is no XML at all. The second is well formed but names a state that does not
  // exist, and this one bad record makes the whole list unreadable instead of being skipped.
  const char* texts[] = {
      "garbage",
      "<AbilityProgress><records><AbilityRecord><name>HeadStart</name>"
      "<state>Shiny</state></AbilityRecord></records><points>1</points></AbilityProgress>"};
  for (const char* text : texts) {
    ShopFolder folder;
    folder.store(text);
    // Even list, which changes nothing, reports the fault instead of showing a fresh shop, which
    // the player could take for lost progress.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"},
                                                 {"unlock", "HeadStart"},
                                                 {"on", "HeadStart"},
                                                 {"off", "HeadStart"}}) {
      const CommandOutcome outcome = folder.shop(args);
      EXPECT_EQ(outcome.exitCode, 2) << text << " " << args.front();
      EXPECT_NE(outcome.errors.find("cannot be read"), std::string::npos) << outcome.errors;
      // The text must be the same to the letter: writing a new list over it would destroy what
      // might still be recovered by hand.
      EXPECT_EQ(folder.storedText(), text);
    }
    // Reset does not need the old list to be readable, so it is the way out of this state and
    // leads back to the start points.
    EXPECT_EQ(folder.shop({"reset"}).exitCode, 0);
    EXPECT_EQ(folder.list()["points"], 9500);
  }
}

// The shop's scene data: enough abilities, one of every effect a level's start shows, and
// prices that let the start points buy more than can be on at once, but not everything.
TEST(AbilitySceneData, TheGamesAbilitiesShowAtTheStartAndTheStartPointsBuySomeButNotAll) {
  auto data = loadAbilitySceneData(platform::Resources::shared());
  ASSERT_TRUE(data) << data.error();
  EXPECT_GE(data->abilities.size(), 8u);
  EXPECT_TRUE(data->maxActive == 2 || data->maxActive == 3);
  std::set<combat::AbilityEffect> effects;
  std::vector<int> costs;
  for (const combat::AbilityDef& def : data->abilities) {
    // An ability marked this way would not show at a level's start, and the shop's data holds
    // none.
    EXPECT_FALSE(def.notAtStart) << def.name;
    effects.insert(def.effect);
    costs.push_back(def.cost);
  }
  using E = combat::AbilityEffect;
  // Seven effects are asked for by name, so dropping the last ability of one of them from the data
  // fails here with the effect's name.
  for (E shown : {E::HealthEffect, E::MaxHealthEffect, E::ChargeEffect, E::ReachBoostEffect,
                  E::BaseReachEffect, E::StageWidthEffect, E::ScoreEffect})
    EXPECT_TRUE(effects.count(shown)) << platform::enumName(shown);
  // Sorted upwards, so that the first entries are the cheapest.
  std::sort(costs.begin(), costs.end());
  int cheapest = 0;
  // One more than can be on at once: with maxActive 3 this adds up the four lowest costs. If they
  // fit into 9500, a player can own more than fits and has to choose.
  for (std::size_t i = 0; i < static_cast<std::size_t>(data->maxActive) + 1; ++i) cheapest += costs[i];
  int all = 0;
  for (int cost : costs) all += cost;
  EXPECT_LE(cheapest, 9500) << "the start points buy more than maxActive abilities";
  EXPECT_GT(all, 9500) << "but not all of them";
  // Each ability needs its entry in the shop, so the two lists have the same length.
  EXPECT_EQ(data->shop.entries.size(), data->abilities.size());
}

TEST(AbilitySceneData, BadFieldsAreNamed) {
  // A complete text but for the word ABILITY, which stands where the list's contents go. The other
  // fields are there so that a refusal can be put down to the ability.
  const std::string good =
      R"({"maxActive": 2, "abilities": [ABILITY], "shop": {"texts": {"title": "", "points": "",
    "activeBar": "", "cost": "", "unlock": "", "cancel": "", "reset": "", "back": "", "notEnough": "",
    "tooMany": "", "unreadable": ""}, "columns": 4, "buttonWidth": 1, "buttonHeight": 1, "spacing": 1,
    "gridY": 1, "titleSize": 1, "textSize": 1, "headingSize": 1, "barScale": 1, "dialogWidth": 1,
    "dialogHeight": 1}})";
  // Works on a copy, so the pattern stays whole for the next call. 7 is the length of the word
  // ABILITY, and the search is case-sensitive, so the "abilities" key is not hit.
  auto with = [&](const std::string& ability) {
    std::string text = good;
    text.replace(text.find("ABILITY"), 7, ability);
    return parseAbilitySceneData(text);
  };
  // The fields the cases have in common, without the closing brace, which each case adds itself.
  const std::string fields = R"("title": "T", "description": "D", "value": 1, "multiply": false,
    "notAtStart": false, "durationBeats": 0, "cost": 10)";
  // The sound version has to parse first; otherwise the cases below could fail for a reason they
  // all share.
  ASSERT_TRUE(with(R"({"name": "A", "picture": "heart", "effect": "HealthEffect", )" + fields + "}"));
  struct Case {
    std::string ability;
    const char* named;
  };
  // Each case changes one thing: an unknown effect, an unknown picture, no name, and a name used
  // again. The last one puts two whole objects where the word stood, so the list holds two
  // abilities called A.
  const Case cases[] = {
      {R"({"name": "A", "picture": "heart", "effect": "Healing", )" + fields + "}", "effect"},
      {R"({"name": "A", "picture": "box", "effect": "HealthEffect", )" + fields + "}", "picture"},
      {R"({"picture": "heart", "effect": "HealthEffect", )" + fields + "}", "name"},
      {R"({"name": "A", "picture": "heart", "effect": "HealthEffect", )" + fields + R"(}, {"name": "A",
        "picture": "heart", "effect": "HealthEffect", )" +
           fields + "}",
       "twice"},
  };
  for (const Case& c : cases) {
    auto parsed = with(c.ability);
    ASSERT_FALSE(parsed) << c.named;
    // The error has to contain the field's name, or "twice" for the repeated one, so that whoever
    // edits the data can find the place.
    EXPECT_NE(parsed.error().find(c.named), std::string::npos) << parsed.error();
  }
}

}  // namespace
}  // namespace dojo::app
