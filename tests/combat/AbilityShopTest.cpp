/*
 * Drives AbilityShop over a real AbilityManager and a temporary preferences store. Clicks share
 * one entry point, and the state of the ability decides the result: Locked opens the dialog,
 * Unlocked tries to switch on, Active switches off. The shop shows its own points, buttonStates
 * and activeButtons, which start fills from the stored list, so the list must be in place before
 * start runs. Buying takes a second step, confirmUnlock, while cancelUnlock closes the dialog
 * without spending.
 */
#include "combat/AbilityShop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AbilityManager.h"
#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"
#include "support/TempFolder.h"

namespace dojo::combat {
namespace {

using S = AbilityState;

struct ShopRig {
  // Without records the manager stores its own new list, and the points argument is then not used.
  // With records, the given list is stored first, so storeNewListIfMissing finds it and keeps it.
  explicit ShopRig(std::vector<AbilityRecord> records = {}, int points = 9500) {
    manager.maxActive = 2;
    // Only the first element names std::pair; it fixes the element type, and the other braces
    // convert to it.
    for (const auto& [name, cost] :
         {std::pair{"Heart", 3000}, {"Reach", 2000}, {"Charge", 1000}, {"Crown", 10000}}) {
      AbilityDef def;
      def.name = name;
      def.cost = cost;
      def.description = std::string(name) + " helps";
      manager.abilities.push_back(def);
    }
    if (!records.empty())
      preferences.setString("AbilityList", platform::toXml(AbilityProgress{std::move(records), points}));
    manager.storeNewListIfMissing();
    // Comes last, since the shop reads the definitions and the stored list set up above.
    shop.start();
  }
  // Each member is built from the one before it, so the declaration order must stay. The names
  // given to the shop set the order of buttonStates.
  platform::test::TempFolder folder;
  platform::Preferences preferences{folder / "preferences.db"};
  AbilityManager manager{preferences};
  AbilityShop shop{manager, {"Heart", "Reach", "Charge", "Crown"}};
};

TEST(AbilityShop, AFreshShopShowsTheStartPointsAndEveryButtonLocked) {
  ShopRig rig;
  EXPECT_EQ(rig.shop.points, 9500);
  EXPECT_EQ(rig.shop.buttonStates, std::vector<S>(4, S::Locked));
  EXPECT_TRUE(rig.shop.activeButtons.empty());
  EXPECT_TRUE(rig.shop.problem.empty());
}

TEST(AbilityShop, ALockedClickOpensTheDialogAndConfirmingBuysOnlyWithPointsEnough) {
  struct Case {
    const char* name;
    bool unlocks;
    int pointsAfter;
  };
  // Heart leaves 9500 - 3000 = 6500 points. Crown costs 10000, more than the 9500 available, so
  // confirming is refused and the points stay.
  for (const Case& c : {Case{"Heart", true, 6500}, Case{"Crown", false, 9500}}) {
    ShopRig rig;
    rig.shop.onAbilityClick(c.name);
    ASSERT_TRUE(rig.shop.dialogShown()) << c.name;
    // One side is a std::string so that the text is compared, not two pointers.
    EXPECT_EQ(rig.shop.selected->cost, c.name == std::string("Heart") ? 3000 : 10000);
    EXPECT_EQ(rig.shop.selected->description, std::string(c.name) + " helps");
    platform::log::startCapture();
    EXPECT_EQ(rig.shop.confirmUnlock(), c.unlocks) << c.name;
    EXPECT_EQ(platform::log::capturedContains("Ability unlocked"), c.unlocks) << c.name;
    platform::log::stopCapture();
    EXPECT_EQ(rig.shop.dialogShown(), !c.unlocks) << c.name << ": a refused unlock leaves the dialog open";
    EXPECT_EQ(rig.shop.points, c.pointsAfter) << c.name;
    EXPECT_EQ(rig.shop.stateOf(c.name), c.unlocks ? S::Unlocked : S::Locked) << c.name;
  }
  ShopRig rig;
  rig.shop.onAbilityClick("Reach");
  rig.shop.cancelUnlock();
  EXPECT_FALSE(rig.shop.dialogShown());
  EXPECT_EQ(rig.shop.points, 9500);
}

TEST(AbilityShop, UnlockedClicksSwitchOnUpToMaxActiveAndActiveOnesSwitchOffFromGridOrBar) {
  // Zero points are enough here, because switching on is free once an ability is unlocked. Crown
  // gets no record and so shows as Locked.
  ShopRig rig({{"Heart", S::Unlocked}, {"Reach", S::Unlocked}, {"Charge", S::Unlocked}}, 0);
  rig.shop.onAbilityClick("Heart");
  rig.shop.onAbilityClick("Reach");
  EXPECT_EQ(rig.shop.activeButtons, (std::vector<std::string>{"Heart", "Reach"}));
  platform::log::startCapture();
  // Heart and Reach fill the two places of maxActive, so this click is refused and Charge stays
  // Unlocked.
  rig.shop.onAbilityClick("Charge");
  EXPECT_TRUE(platform::log::capturedContains("Failed to activate ability!"));
  platform::log::stopCapture();
  EXPECT_EQ(rig.shop.stateOf("Charge"), S::Unlocked);
  EXPECT_EQ(rig.shop.activeButtons.size(), 2u);

  // The bar's copy and the grid's button are one ability: either click switches it off.
  rig.shop.onAbilityClick(rig.shop.activeButtons.front());
  EXPECT_EQ(rig.shop.activeButtons, std::vector<std::string>{"Reach"});
  EXPECT_EQ(rig.shop.stateOf("Heart"), S::Unlocked);
  // Switching Heart off freed a place, so the click that was refused before now succeeds.
  rig.shop.onAbilityClick("Charge");
  EXPECT_EQ(rig.shop.stateOf("Charge"), S::Active);

  // A new shop over the stored list shows the same.
  AbilityShop again(rig.manager, rig.shop.buttonNames());
  again.start();
  // The states follow the button order Heart, Reach, Charge, Crown, while the bar lists just the
  // two that are on.
  EXPECT_EQ(again.buttonStates, (std::vector<S>{S::Unlocked, S::Active, S::Active, S::Locked}));
  EXPECT_EQ(again.activeButtons, (std::vector<std::string>{"Reach", "Charge"}));
}

TEST(AbilityShop, ResetLocksEveryButtonEmptiesTheBarAndRestoresThePoints) {
  // Starting from 1200 points shows that reset sets the total and does not refund: 1200 + 3000 +
  // 2000 would give 6200, not 9500.
  ShopRig rig({{"Heart", S::Active}, {"Reach", S::Unlocked}}, 1200);
  ASSERT_EQ(rig.shop.activeButtons.size(), 1u);
  rig.shop.resetAbilities();
  EXPECT_EQ(rig.shop.points, 9500);
  EXPECT_EQ(rig.shop.buttonStates, std::vector<S>(4, S::Locked));
  EXPECT_TRUE(rig.shop.activeButtons.empty());
}

TEST(AbilityShop, AnUnreadableListSaysWhyChangesNothingAndResetStartsOver) {
  ShopRig rig;
  rig.preferences.setString("AbilityList", "<AbilityProgress><records><AbilityRecord>");
  // The rig has already started once on a good list, so a second start is needed for the shop to
  // read the broken text.
  rig.shop.start();
  EXPECT_FALSE(rig.shop.problem.empty());
  rig.shop.onAbilityClick("Heart");
  // Heart was Locked in the first list, where a click would open the dialog; with an unreadable
  // list the click does nothing.
  EXPECT_FALSE(rig.shop.dialogShown());
  EXPECT_EQ(rig.preferences.getString("AbilityList"), "<AbilityProgress><records><AbilityRecord>");
  // Reset stores a new list and refreshes the shop itself: the problem text is cleared and the
  // points return without another start.
  rig.shop.resetAbilities();
  EXPECT_TRUE(rig.shop.problem.empty());
  EXPECT_EQ(rig.shop.points, 9500);
}

}  // namespace
}  // namespace dojo::combat
