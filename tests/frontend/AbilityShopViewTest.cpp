/*
 * Plays the ability shop screen as a user would: a rig builds an ability manager over preferences
 * in a temporary folder, puts the view into an engine and feeds it scripted keys, pad buttons and
 * clicks. Input takes effect only as frames run, so the view's tests run one frame before their
 * first check and the tap and click helpers run three more. The layout and the rig's manager both
 * use the names A0 to A4 and have to stay in step. The icon test needs no engine and looks at draw
 * commands only.
 */
#include "frontend/AbilityShopView.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "combat/AbilityManager.h"
#include "frontend/AbilityButton.h"
#include "frontend/AbilityIcon.h"
#include "frontend/MenuButton.h"
#include "platform/drawing/DrawList.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/xml/Xml.h"
#include "support/TempFolder.h"

namespace dojo::frontend {
namespace {

using combat::AbilityState;
using platform::ControllerButton;
using platform::KeyCode;

AbilityShopLayout shopLayout() {
  AbilityShopLayout layout;
  const char* pictures[] = {"heart", "bolt", "arrows", "star", "shield"};
  for (int i = 0; i < 5; ++i)
    layout.entries.push_back({"A" + std::to_string(i), "Ability " + std::to_string(i), pictures[i]});
  // The texts are given by position, so their order matters. Words in braces are filled in by the
  // view: with 500 points "Exp: {points}" shows as "Exp: 500".
  layout.texts = {"Abilities",
                  "Exp: {points}",
                  "On",
                  "Cost: {cost}",
                  "Unlock",
                  "Cancel",
                  "Reset",
                  "Back",
                  "Not enough",
                  "At most {max}",
                  "Unreadable: {reason}"};
  layout.columns = 3;
  return layout;
}

struct ShopViewRig {
  // An empty argument starts from a new list, which the tests below see as 9500 points with A0
  // locked. Any other argument is stored as it is, readable or not.
  explicit ShopViewRig(const std::string& stored = {}) {
    manager.maxActive = 2;
    for (int i = 0; i < 5; ++i) {
      combat::AbilityDef def;
      def.name = "A" + std::to_string(i);
      def.cost = 1000 * (i + 1);
      def.description = "Does thing " + std::to_string(i);
      manager.abilities.push_back(def);
    }
    // Has to come before storeNewListIfMissing, or a new list would be written first and the rig
    // would not start from the test's own.
    if (!stored.empty()) preferences.setString("AbilityList", stored);
    manager.storeNewListIfMissing();
    view = &engine.scenes().activeScene().createObject("Shop").addComponent<AbilityShopView>(
        input, platform::Rect{0, 0, 1280, 720}, manager, shopLayout());
    view->onClose = [this] { ++closed; };
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Input is polled before the engine runs, so an event scheduled for the current frame is
      // there when the view updates.
      script.pollFrame(input);
      engine.runFrame(1.0 / 60);
    }
  }
  void tap(KeyCode key) {
    script.tapKey(script.frame(), key);
    frames(3);
  }
  void tap(ControllerButton button) {
    script.tapButton(script.frame(), button);
    frames(3);
  }
  void clickOn(const platform::UiElement& element) {
    const platform::Rect r = element.screenRect();
    script.click(script.frame(), {r.x + r.w / 2, r.y + r.h / 2});
    frames(3);
  }
  // Every control the arrows reach from the selected one.
  std::set<const platform::Selectable*> reachable() const {
    // Breadth-first walk over the arrow moves. Something must be selected, because the start is
    // dereferenced below. A control is queued only when the set did not hold it yet, which ends
    // the walk even where moves lead back and forth.
    std::set<const platform::Selectable*> seen{view->canvas().selected()};
    std::deque<const platform::Selectable*> open(seen.begin(), seen.end());
    while (!open.empty()) {
      const platform::Selectable* from = open.front();
      open.pop_front();
      for (auto d : {platform::MoveDirection::Left, platform::MoveDirection::Right,
                     platform::MoveDirection::Up, platform::MoveDirection::Down}) {
        const platform::Selectable* next = view->canvas().findSelectable(*from, d);
        if (next != nullptr && seen.insert(next).second) open.push_back(next);
      }
    }
    return seen;
  }

  // Declaration order matters: the preferences need the folder's path and the manager needs the
  // preferences. Members are destroyed in reverse, so the folder goes last.
  platform::test::TempFolder folder;
  platform::Preferences preferences{folder / "preferences.db"};
  combat::AbilityManager manager{preferences};
  platform::Engine engine;
  platform::Input input;
  platform::ScriptedInput script;
  AbilityShopView* view = nullptr;
  int closed = 0;
};

std::string storedList(std::vector<combat::AbilityRecord> records, int points) {
  return platform::toXml(combat::AbilityProgress{std::move(records), points});
}

TEST(AbilityShopView, TheArrowsReachEveryGridButtonBarCopyResetAndBack) {
  ShopViewRig rig(storedList({{"A0", AbilityState::Active}, {"A3", AbilityState::Active}}, 500));
  rig.frames(1);
  ASSERT_EQ(rig.view->barButtons().size(), 2u);
  // Two stored abilities are active, so 5 grid buttons, 2 bar copies, Reset and Back make 9
  // controls. Comparing whole sets fails on a control the arrows miss as well as on an extra one.
  std::set<const platform::Selectable*> expected{&rig.view->resetButton(), &rig.view->backButton()};
  for (AbilityButton* button : rig.view->gridButtons()) expected.insert(button);
  for (AbilityButton* copy : rig.view->barButtons()) expected.insert(copy);
  EXPECT_EQ(rig.reachable(), expected);
  EXPECT_EQ(rig.view->pointsText(), "Exp: 500");
}

// Return (or the pad's south button) on a locked ability opens the dialog on Unlock; buying
// lights the ability and takes the focus back to it; Escape closes a dialog before the panel.
TEST(AbilityShopView, KeysAndPadBuySwitchAndLeave) {
  ShopViewRig rig;
  rig.frames(1);
  AbilityButton& first = *rig.view->gridButtons()[0];
  ASSERT_EQ(rig.view->canvas().selected(), &first);
  rig.tap(KeyCode::Return);
  ASSERT_TRUE(rig.view->dialogVisible());
  EXPECT_EQ(rig.view->canvas().selected(), &rig.view->unlockButton());
  rig.tap(KeyCode::Escape);
  EXPECT_FALSE(rig.view->dialogVisible());
  EXPECT_EQ(rig.closed, 0) << "Escape closed the dialog, not the panel";
  EXPECT_EQ(rig.view->canvas().selected(), &first);

  rig.tap(ControllerButton::South);
  ASSERT_TRUE(rig.view->dialogVisible());
  rig.tap(ControllerButton::South);  // Unlock
  EXPECT_FALSE(rig.view->dialogVisible());
  EXPECT_EQ(first.state(), AbilityState::Unlocked);
  EXPECT_FALSE(first.lockedLook());
  // A new list holds 9500 points and A0 costs 1000, which leaves 8500.
  EXPECT_EQ(rig.view->pointsText(), "Exp: 8500");
  EXPECT_EQ(rig.view->canvas().selected(), &first);

  rig.tap(KeyCode::Return);  // switch it on
  EXPECT_TRUE(first.activeMarker());
  ASSERT_EQ(rig.view->barButtons().size(), 1u);
  rig.tap(ControllerButton::East);
  EXPECT_EQ(rig.closed, 1);
}

TEST(AbilityShopView, TheDialogSaysWhenPointsFallShortAndTheBarCopySwitchesOff) {
  ShopViewRig rig(storedList({{"A0", AbilityState::Active}, {"A1", AbilityState::Unlocked}}, 100));
  rig.frames(1);
  // A4 is not in the stored list and counts as locked. It costs 5000 against 100 points, so Unlock
  // must buy nothing and keep the dialog open.
  rig.clickOn(*rig.view->gridButtons()[4]);
  ASSERT_TRUE(rig.view->dialogVisible());
  rig.clickOn(rig.view->unlockButton());
  EXPECT_TRUE(rig.view->dialogVisible());
  EXPECT_EQ(rig.view->dialogLine(), "Not enough");
  EXPECT_EQ(rig.view->pointsText(), "Exp: 100");
  rig.clickOn(rig.view->cancelButton());
  EXPECT_FALSE(rig.view->dialogVisible());

  ASSERT_EQ(rig.view->barButtons().size(), 1u);
  rig.clickOn(*rig.view->barButtons()[0]);
  EXPECT_TRUE(rig.view->barButtons().empty());
  EXPECT_EQ(rig.view->gridButtons()[0]->state(), AbilityState::Unlocked);
}

TEST(AbilityShopView, AnUnreadableListIsNamedAndResetStartsOver) {
  // The text is well-formed XML but has no points. Since a list exists, storeNewListIfMissing
  // leaves it alone and the view has to report it.
  ShopViewRig rig("<AbilityProgress><records/></AbilityProgress>");
  rig.frames(1);
  EXPECT_NE(rig.view->noticeText().find("Unreadable: "), std::string::npos) << rig.view->noticeText();
  EXPECT_EQ(rig.view->pointsText(), "") << "points of an unreadable list are not known";
  EXPECT_EQ(rig.view->canvas().selected(), &rig.view->resetButton());
  // Without a readable list a grid button must not open the dialog; Reset is the way out and
  // starts a new list.
  rig.clickOn(*rig.view->gridButtons()[0]);
  EXPECT_FALSE(rig.view->dialogVisible());
  rig.clickOn(rig.view->resetButton());
  EXPECT_EQ(rig.view->pointsText(), "Exp: 9500");
}

TEST(AbilityIcon, EveryPictureDrawsShapesAndAnUnknownOneNothing) {
  for (std::string_view picture : AbilityIcon::pictures) {
    ASSERT_TRUE(AbilityIcon::draws(picture));
    AbilityIcon icon(platform::Rect{0, 0, 100, 100});
    icon.picture = std::string(picture);
    platform::DrawList list;
    icon.draw(list, {});
    EXPECT_GE(list.commands.size(), 3u) << picture;
  }
  AbilityIcon unknown(platform::Rect{0, 0, 100, 100});
  unknown.picture = "box";
  platform::DrawList list;
  unknown.draw(list, {});
  EXPECT_FALSE(AbilityIcon::draws("box"));
  EXPECT_TRUE(list.commands.empty());
}

}  // namespace
}  // namespace dojo::frontend
