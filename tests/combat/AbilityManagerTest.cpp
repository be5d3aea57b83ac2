/*
 * Exercises AbilityManager on two setups. The list tests use a bare manager over a temporary
 * preferences store, and write, buy from, switch and reset the ability list kept there under
 * "AbilityList". The level tests add the manager to a scene of FighterRig and check what abilities
 * do to the fighter, the range and the enemies. The stored XML text links the two sides: a test
 * writes it, calls the manager, then reads it back through load or compares the raw text. In the
 * level tests maxActive, abilities and the stored list must be set before prepareLevel, which
 * works from them.
 */
#include "combat/AbilityManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"
#include "support/FighterRig.h"
#include "support/TempFolder.h"

namespace dojo::combat {
namespace {

using test::FighterRig;

// With the defaults the ability adds its value and is free. Fields not set here, such as state,
// durationBeats and notAtStart, keep the defaults of AbilityDef, so a test that needs them sets
// them on the returned copy.
AbilityDef ability(std::string name, AbilityEffect effect, float value, bool multiply = false, int cost = 0) {
  AbilityDef def;
  def.name = std::move(name);
  def.effect = effect;
  def.value = value;
  def.multiply = multiply;
  def.cost = cost;
  return def;
}

// A manager with three abilities on its own preferences, and the stored list as text.
struct Shelf {
  Shelf() {
    // Two places let the activation test fill the limit with Heart and Reach and see Crown
    // refused.
    manager.maxActive = 2;
    // The order matters: a new list follows it, so records[1] is Reach.
    manager.abilities = {ability("Heart", AbilityEffect::HealthEffect, 3, false, 3000),
                         ability("Reach", AbilityEffect::BaseReachEffect, 100, false, 2000),
                         ability("Crown", AbilityEffect::ScoreEffect, 50, false, 10000)};
  }
  // Writes straight to the preferences without going through the manager, so a test can start from
  // a list that buying and switching would not produce, such as one with an undefined ability.
  void store(const AbilityProgress& progress) {
    preferences.setString("AbilityList", platform::toXml(progress));
  }
  void store(std::vector<AbilityRecord> records, int points) {
    store(AbilityProgress{std::move(records), points});
  }
  // Returns the raw text, not a parsed list, so it also works on text that load rejects and shows
  // even a rewrite with equal content but other formatting.
  std::string stored() const { return preferences.getString("AbilityList"); }
  // Reads the stored list afresh through load, so it shows what was saved and not what a
  // definition holds in memory. Call it only while the list is readable, because the optional is
  // dereferenced directly. A name without a record gives Locked.
  AbilityState stateOf(const std::string& name) const {
    const std::optional<AbilityProgress> progress = manager.load();
    for (const AbilityRecord& record : progress->records)
      if (record.name == name) return record.state;
    return AbilityState::Locked;
  }

  // The declaration order is needed: the preferences open a file inside the folder and the manager
  // is built on the preferences. Destruction runs in reverse, so the folder goes last.
  platform::test::TempFolder folder;
  platform::Preferences preferences{folder / "preferences.db"};
  AbilityManager manager{preferences};
};

TEST(AbilityManager, AFirstStartStoresEverythingLockedWith9500PointsAndLaterStartsKeepTheList) {
  Shelf shelf;
  EXPECT_FALSE(shelf.manager.load());  // nothing stored yet
  shelf.manager.storeNewListIfMissing();
  const std::optional<AbilityProgress> fresh = shelf.manager.load();
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->points, 9500);
  ASSERT_EQ(fresh->records.size(), 3u);
  for (const AbilityRecord& record : fresh->records)
    EXPECT_EQ(record.state, AbilityState::Locked) << record.name;
  EXPECT_EQ(fresh->records[1].name, "Reach");

  ASSERT_TRUE(shelf.manager.unlock("Heart"));
  // The second call must find the list and leave it alone. Had it stored a new one, the points
  // would be back at 9500 and not at 9500 - 3000 = 6500.
  shelf.manager.storeNewListIfMissing();
  EXPECT_EQ(shelf.manager.load()->points, 6500);
  // A definition the stored list lacks reads as Locked, and can be bought.
  shelf.manager.abilities.push_back(ability("Late", AbilityEffect::ChargeEffect, 1, false, 500));
  // load adds the missing record at the end, in line with the new definition being the last one.
  EXPECT_EQ(shelf.manager.load()->records.back(), (AbilityRecord{"Late", AbilityState::Locked}));
  EXPECT_TRUE(shelf.manager.unlock("Late"));
  EXPECT_EQ(shelf.stateOf("Late"), AbilityState::Unlocked);
  // 6500 - 500 = 6000, so a purchase of an ability that had no stored record is charged and saved
  // like the others.
  EXPECT_EQ(shelf.manager.load()->points, 6000);
}

TEST(AbilityManager, UnlockSpendsTheCostOnlyOnALockedAbilityWithPointsEnough) {
  struct Case {
    const char* what;
    AbilityState before;
    int points;
    const char* name;
    bool unlocks;
    int pointsAfter;
  };
  // The price of Heart is 3000. The rows cover points above, equal to and below it; equal is
  // enough and leaves 0.
  const Case cases[] = {
      {"cost 3000 of 9500", AbilityState::Locked, 9500, "Heart", true, 6500},
      {"exactly the cost", AbilityState::Locked, 3000, "Heart", true, 0},
      {"2000 points", AbilityState::Locked, 2000, "Heart", false, 2000},
      {"already unlocked", AbilityState::Unlocked, 9500, "Heart", false, 9500},
      {"already on", AbilityState::Active, 9500, "Heart", false, 9500},
      {"no such ability", AbilityState::Locked, 9500, "Nobody", false, 9500},
  };
  for (const Case& c : cases) {
    Shelf shelf;
    shelf.store({{"Heart", c.before}, {"Reach", AbilityState::Locked}}, c.points);
    // Taken before the call so that a refusal can be compared as text, which covers the states and
    // the points together.
    const std::string before = shelf.stored();
    EXPECT_EQ(shelf.manager.unlock(c.name), c.unlocks) << c.what;
    EXPECT_EQ(shelf.manager.load()->points, c.pointsAfter) << c.what;
    if (c.unlocks) {
      EXPECT_EQ(shelf.stateOf("Heart"), AbilityState::Unlocked) << c.what;
      // A purchase must update the definition in memory as well as the stored record; stateOf
      // alone would not notice a definition left at Locked.
      EXPECT_EQ(shelf.manager.definition("Heart")->state, AbilityState::Unlocked) << c.what;
    } else {
      EXPECT_EQ(shelf.stored(), before) << c.what << ": a refusal changes nothing";
    }
  }
}

TEST(AbilityManager, ActivateCountsTheStoredActiveRecordsAndTakesOnlyUnlockedOnes) {
  struct Case {
    const char* what;
    std::vector<AbilityRecord> records;
    const char* name;
    bool activates;
  };
  using S = AbilityState;
  // Each row is tried with maxActive at 2. In the last row Ghost and Heart are both stored as
  // Active, but only Heart has a definition, so one place is still free for Reach.
  const Case cases[] = {
      {"one of two on", {{"Heart", S::Active}, {"Reach", S::Unlocked}}, "Reach", true},
      // Before any level the per-level list is empty; the stored list still holds two.
      {"two on already",
       {{"Heart", S::Active}, {"Reach", S::Active}, {"Crown", S::Unlocked}},
       "Crown",
       false},
      {"locked", {{"Heart", S::Locked}}, "Heart", false},
      {"on already", {{"Heart", S::Active}}, "Heart", false},
      {"no record", {{"Heart", S::Unlocked}}, "Nobody", false},
      // A record of an ability no longer defined is kept, and does not use up a place.
      {"an undefined one on",
       {{"Ghost", S::Active}, {"Heart", S::Active}, {"Reach", S::Unlocked}},
       "Reach",
       true},
  };
  for (const Case& c : cases) {
    Shelf shelf;
    shelf.store(c.records, 100);
    // Confirms that the per-level list is empty here, so the refusal of a third ability can only
    // come from counting the stored records.
    ASSERT_TRUE(shelf.manager.activeAbilities.empty());
    const std::string before = shelf.stored();
    EXPECT_EQ(shelf.manager.activate(c.name), c.activates) << c.what;
    if (c.activates) {
      EXPECT_EQ(shelf.stateOf(c.name), S::Active) << c.what;
      // In both rows that activate, the first record is a different ability from the one switched
      // on, so it must come back unchanged. For the last row this shows that Ghost survives the
      // save.
      EXPECT_EQ(shelf.manager.load()->records.front(), c.records.front()) << c.what << ": other records kept";
    } else {
      EXPECT_EQ(shelf.stored(), before) << c.what;
    }
  }
  Shelf shelf;
  shelf.store({{"Heart", S::Active}, {"Reach", S::Unlocked}}, 100);
  EXPECT_FALSE(shelf.manager.deactivate("Reach")) << "only an active one switches off";
  EXPECT_TRUE(shelf.manager.deactivate("Heart"));
  // Switching off returns the ability to Unlocked, not Locked, so it does not have to be bought
  // again.
  EXPECT_EQ(shelf.stateOf("Heart"), S::Unlocked);
}

// A stored list that cannot be read is left exactly as stored: nothing is bought, switched or
// applied until reset replaces it.
TEST(AbilityManager, AnUnreadableListStaysAsStoredAndOnlyResetReplacesIt) {
  // The texts fail in different ways: no XML, an unknown state name, another root element, missing
  // points, points that are no number, and elements left open.
  const char* texts[] = {
      "not xml at all",
      "<AbilityProgress><records><AbilityRecord><name>Heart</name><state>Glowing</state></AbilityRecord>"
      "</records><points>100</points></AbilityProgress>",
      "<Something><points>100</points></Something>",
      "<AbilityProgress><records/></AbilityProgress>",  // no points: never free points
      "<AbilityProgress><records/><points>many</points></AbilityProgress>",
      "<AbilityProgress><records><AbilityRecord><name>Heart</name><state>Active</state></AbilityRecord>",
  };
  for (const char* text : texts) {
    Shelf shelf;
    shelf.preferences.setString("AbilityList", text);
    // The capture has to run before load, since the message is logged during that call.
    platform::log::startCapture();
    EXPECT_FALSE(shelf.manager.load()) << text;
    EXPECT_TRUE(platform::log::capturedContains("Can not find AbilityList!")) << text;
    platform::log::stopCapture();
    EXPECT_FALSE(shelf.manager.loadProblem().empty()) << text;
    // An unreadable list counts as present, so this call must not replace it. The text comparison
    // further down covers this call and the four after it at once.
    shelf.manager.storeNewListIfMissing();
    EXPECT_FALSE(shelf.manager.unlock("Heart")) << text;
    EXPECT_FALSE(shelf.manager.activate("Heart")) << text;
    EXPECT_FALSE(shelf.manager.deactivate("Heart")) << text;
    shelf.manager.prepareLevel();
    EXPECT_TRUE(shelf.manager.appliedNames.empty()) << text;
    EXPECT_EQ(shelf.stored(), text);
    // resetAll does not need the old list: it succeeds over unreadable text and stores a readable
    // list with the starting 9500 points.
    EXPECT_TRUE(shelf.manager.resetAll());
    ASSERT_TRUE(shelf.manager.load()) << text;
    EXPECT_EQ(shelf.manager.load()->points, 9500);
  }
}

// One ability and the values expected once the level has begun. The numbers in each row follow the
// field order: health, maxHealth, charges, score, then the two reaches and the stage width.
struct EffectCase {
  const char* what;
  AbilityDef def;
  int health, maxHealth, charges, score;
  float leftReach, rightReach, stageWidth;
};

// The rig: maxHealth 5 (health 5), reach 100 each side on a stage of 1000.
TEST(AbilityManager, EachEffectChangesItsValueAtTheLevelsStart) {
  using E = AbilityEffect;
  // Adding and multiplying health differ at the maximum: 2.3 counts as 3 and gives 5 + 3 = 8,
  // above the maximum of 5, while 5 × 2 = 10 is held at 5. Raising maxHealth leaves health at 5.
  const EffectCase cases[] = {
      {"health 2.3 adds 3, past the maximum", ability("a", E::HealthEffect, 2.3f), 8, 5, 0, 0, 100, 100,
       1000},
      {"health x2 stays capped", ability("a", E::HealthEffect, 2, true), 5, 5, 0, 0, 100, 100, 1000},
      {"max health +4", ability("a", E::MaxHealthEffect, 4), 5, 9, 0, 0, 100, 100, 1000},
      {"max health x2", ability("a", E::MaxHealthEffect, 2, true), 5, 10, 0, 0, 100, 100, 1000},
      {"charges +2", ability("a", E::ChargeEffect, 2), 5, 5, 2, 0, 100, 100, 1000},
      {"charges +9 held at 5", ability("a", E::ChargeEffect, 9), 5, 5, 5, 0, 100, 100, 1000},
      // b = (200 + 100) × 0.5 − 100 − 0 = 50 on both sides.
      {"reach boost +100", ability("a", E::ReachBoostEffect, 100), 5, 5, 0, 0, 150, 150, 1000},
      // b would reach past half the stage: held at 500 − 100.
      {"reach boost +2000", ability("a", E::ReachBoostEffect, 2000), 5, 5, 0, 0, 500, 500, 1000},
      {"base reach +100 adds half", ability("a", E::BaseReachEffect, 100), 5, 5, 0, 0, 150, 150, 1000},
      {"base reach x8 held at half the stage", ability("a", E::BaseReachEffect, 8, true), 5, 5, 0, 0, 500,
       500, 1000},
      {"stage x1.5", ability("a", E::StageWidthEffect, 1.5f, true), 5, 5, 0, 0, 100, 100, 1500},
      {"score +250", ability("a", E::ScoreEffect, 250), 5, 5, 0, 250, 100, 100, 1000},
      {"not at start",
       [] {
         // Without the flag this ability would give health 8, so the expected 5 shows that it was
         // held back.
         AbilityDef d = ability("a", E::HealthEffect, 3);
         d.notAtStart = true;
         return d;
       }(),
       5, 5, 0, 0, 100, 100, 1000},
  };
  for (const EffectCase& c : cases) {
    // Each case gets a new rig and store, because effects change the fighter and the range in
    // place and would add up over the rows.
    FighterRig rig;
    platform::test::TempFolder folder;
    platform::Preferences preferences(folder / "preferences.db");
    auto& manager =
        rig.engine.scenes().activeScene().createObject("Abilities").addComponent<AbilityManager>(preferences);
    manager.maxActive = 3;
    manager.abilities = {c.def};
    // The points are 0 because applying an ability that is already Active costs nothing.
    preferences.setString("AbilityList", platform::toXml(AbilityProgress{{{"a", AbilityState::Active}}, 0}));
    manager.prepareLevel();
    // The checks follow a full frame, so the new values must also hold through one update of the
    // rig.
    rig.engine.runFrame(test::frame);
    EXPECT_EQ(rig.fighter->health, c.health) << c.what;
    EXPECT_EQ(rig.fighter->maxHealth, c.maxHealth) << c.what;
    EXPECT_EQ(rig.fighter->charges, c.charges) << c.what;
    EXPECT_EQ(rig.fighter->score, c.score) << c.what;
    EXPECT_FLOAT_EQ(rig.range->leftReach, c.leftReach) << c.what;
    EXPECT_FLOAT_EQ(rig.range->rightReach, c.rightReach) << c.what;
    EXPECT_FLOAT_EQ(rig.range->stageWidth, c.stageWidth) << c.what;
    EXPECT_EQ(manager.appliedNames,
              c.def.notAtStart ? std::vector<std::string>{} : std::vector<std::string>{"a"})
        << c.what;
  }
}

TEST(AbilityManager, EnemyEffectsReachEveryListedEnemy) {
  FighterRig rig;
  platform::test::TempFolder folder;
  platform::Preferences preferences(folder / "preferences.db");
  auto& manager =
      rig.engine.scenes().activeScene().createObject("Abilities").addComponent<AbilityManager>(preferences);
  // The enemies start with health 3 and 1, so a value of -1 gives 2 and 0: one survives the blow
  // and one does not.
  Enemy& left = rig.enemy(true, -300, 3);
  Enemy& right = rig.enemy(false, 300, 1);
  left.walkSpeed = right.walkSpeed = 10;
  AbilityDef blow = ability("blow", AbilityEffect::DamageAllEffect, -1);
  // Calling apply directly needs neither a stored list nor prepareLevel.
  manager.apply(blow, false);
  EXPECT_EQ(left.health, 2);
  EXPECT_EQ(right.health, 0);
  EXPECT_EQ(rig.fighter->score, 0) << "a blow to all gives no score";
  AbilityDef slow = ability("slow", AbilityEffect::EnemySpeedEffect, 0.5f, true);
  manager.apply(slow, false);
  EXPECT_FLOAT_EQ(left.walkSpeed, 5);
  // The enemy with health 0 is still listed at this point, so the slowdown reaches it too: 10 ×
  // 0.5 = 5.
  EXPECT_FLOAT_EQ(right.walkSpeed, 5);
}

TEST(AbilityManager, ATimedAbilityIsRevertedAfterItsBeatsAndShopAbilitiesNeverExpire) {
  FighterRig rig;
  platform::test::TempFolder folder;
  platform::Preferences preferences(folder / "preferences.db");
  auto& manager =
      rig.engine.scenes().activeScene().createObject("Abilities").addComponent<AbilityManager>(preferences);
  AbilityDef wide = ability("wide", AbilityEffect::StageWidthEffect, 2, true);
  wide.durationBeats = 2;
  // Doubles the stage from 1000 to 2000 and, because durationBeats is set, adds an entry to
  // timedAbilities that onBeat works through.
  manager.apply(wide, false);
  EXPECT_FLOAT_EQ(rig.range->stageWidth, 2000);
  ASSERT_EQ(manager.timedAbilities.size(), 1u);
  manager.onBeat();
  manager.onBeat();
  EXPECT_FLOAT_EQ(rig.range->stageWidth, 2000) << "two beats still on";
  // With a duration of 2 the effect outlasts two beats and is undone on the third, which also
  // removes the entry.
  manager.onBeat();
  EXPECT_FLOAT_EQ(rig.range->stageWidth, 1000);
  EXPECT_TRUE(manager.timedAbilities.empty());

  // Switched on in the shop, the same ability lasts the level: prepareLevel clears its beats.
  manager.maxActive = 1;
  manager.abilities = {wide};
  preferences.setString("AbilityList", platform::toXml(AbilityProgress{{{"wide", AbilityState::Active}}, 0}));
  manager.prepareLevel();
  // Five beats go well past the third, on which the directly applied ability was undone, so a
  // width of 2000 shows that no countdown ran.
  for (int beat = 0; beat < 5; ++beat) manager.onBeat();
  EXPECT_FLOAT_EQ(rig.range->stageWidth, 2000);
}

TEST(AbilityManager, GivenNamesApplyInsteadOfTheStoredOnesAndUnknownNamesAreSkipped) {
  FighterRig rig;
  platform::test::TempFolder folder;
  platform::Preferences preferences(folder / "preferences.db");
  auto& manager =
      rig.engine.scenes().activeScene().createObject("Abilities").addComponent<AbilityManager>(preferences);
  manager.maxActive = 2;
  manager.abilities = {ability("Heart", AbilityEffect::HealthEffect, 3),
                       ability("Crown", AbilityEffect::ScoreEffect, 40)};
  preferences.setString("AbilityList",
                        platform::toXml(AbilityProgress{{{"Heart", AbilityState::Active}}, 0}));
  // Must be set before prepareLevel. When it holds a list, those names replace the stored Active
  // ones. Gone has no definition, so it is skipped and does not count in the logged number.
  manager.namesToApply = std::vector<std::string>{"Crown", "Gone"};
  platform::log::startCapture();
  manager.prepareLevel();
  EXPECT_TRUE(platform::log::capturedContains("Active abilities = 1"));
  platform::log::stopCapture();
  EXPECT_EQ(manager.appliedNames, std::vector<std::string>{"Crown"});
  EXPECT_EQ(rig.fighter->score, 40);
  // Heart would have raised health to 5 + 3 = 8.
  EXPECT_EQ(rig.fighter->health, 5) << "the stored Heart is not the recorded run's";
}

}  // namespace
}  // namespace dojo::combat
