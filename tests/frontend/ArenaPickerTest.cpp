/*
 * Checks two choosers that report through callbacks: the arena picker, whose rig records the arena
 * name and previews it is given, and the camera rig, which switches cameras by digit keys. The
 * picker is called directly, without engine or input. The camera test applies key events by hand,
 * runs a frame for each press and then reads which camera is active.
 */
#include "frontend/ArenaPicker.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "frontend/BattleCamera.h"
#include "frontend/BattleViewLayout.h"
#include "frontend/CameraRig.h"
#include "platform/helpers/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::frontend {
namespace {

struct PickerRig {
  ArenaPicker picker;
  std::string arenaName;
  std::vector<std::string> previews;
  // Both callbacks capture this, so a rig must stay where it was built and not be copied. The
  // picker is not started here, which lets a test change settings such as previewInMenu first.
  PickerRig() {
    picker.choices = {{"Arenas/A", "Alpha"}, {"Arenas/B", "Beta"}, {"Arenas/C", "Gamma"}};
    picker.randomTitle = "random";
    picker.setArenaName = [this](const std::string& path) { arenaName = path; };
    picker.preview = [this](const std::string& path) { previews.push_back(path); };
  }
  std::vector<bool> markers() const {
    std::vector<bool> out;
    for (const ArenaChoice& c : picker.choices) out.push_back(c.markerShown);
    return out;
  }
};

TEST(ArenaPicker, StartsAtTheFirstChoiceAndSelectsAnother) {
  PickerRig rig;
  rig.picker.start();
  EXPECT_EQ(rig.markers(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(rig.picker.selectedPath, "Arenas/A");
  EXPECT_EQ(rig.picker.titleText, "Alpha");
  EXPECT_EQ(rig.arenaName, "Arenas/A");
  rig.picker.select(2);
  EXPECT_EQ(rig.markers(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(rig.arenaName, "Arenas/C");
  EXPECT_EQ(rig.picker.titleText, "Gamma");
  EXPECT_EQ(rig.previews, (std::vector<std::string>{"Arenas/A", "Arenas/C"}));
  rig.picker.select(7);  // no such choice
  EXPECT_EQ(rig.picker.selectedPath, "Arenas/C");
}

TEST(ArenaPicker, PreviewsOnlyWhenAsked) {
  PickerRig rig;
  rig.picker.previewInMenu = false;
  rig.picker.start(1);
  EXPECT_TRUE(rig.previews.empty());
  EXPECT_EQ(rig.arenaName, "Arenas/B");
}

TEST(ArenaPicker, RandomOnDrawsEveryArenaUnderOneTitleAndOffSelectsTheFirst) {
  PickerRig rig;
  platform::Random random(4);
  rig.picker.start(1);
  std::set<std::string> drawn;
  // Calling with true while random is already on draws again. The set keeps each arena once, so 40
  // rounds must bring up all 3, while the empty path and cleared markers keep the drawn arena from
  // showing.
  for (int i = 0; i < 40; ++i) {
    rig.picker.setRandom(true, random);
    drawn.insert(rig.arenaName);
    EXPECT_EQ(rig.picker.titleText, "random");
    EXPECT_TRUE(rig.picker.selectedPath.empty());
    EXPECT_EQ(rig.markers(), (std::vector<bool>{false, false, false}));
    for (const ArenaChoice& c : rig.picker.choices) EXPECT_FALSE(c.interactable);
  }
  EXPECT_EQ(drawn.size(), 3u);
  rig.picker.select(2);  // a button while Random is on does nothing
  EXPECT_TRUE(rig.picker.selectedPath.empty());
  rig.picker.setRandom(false, random);
  EXPECT_EQ(rig.picker.selectedPath, "Arenas/A");
  EXPECT_EQ(rig.markers(), (std::vector<bool>{true, false, false}));
  for (const ArenaChoice& c : rig.picker.choices) EXPECT_TRUE(c.interactable);
}

BattleViewLayout layout() {
  BattleViewLayout view;
  view.screenWidth = 1280;
  view.screenHeight = 720;
  view.zoom = 0.66f;
  view.floorScreenY = 560;
  view.cameraFollowRate = 4;
  view.cameraBand = 0.6f;
  return view;
}

TEST(CameraRig, DigitsSwitchCamerasUnlessOutOfRangeOrBoundToAnAction) {
  platform::Engine engine;
  platform::Input input;
  platform::Object& cameras = engine.scenes().activeScene().createObject("Cameras");
  auto& rig = cameras.addComponent<CameraRig>(&input);
  for (const char* name : {"Follow", "Wide", "Close"}) {
    platform::Object& camera = cameras.createChild(name);
    camera.addComponent<BattleCamera>(layout());
    // True only for the first camera, because the list is still empty then. The push must stay
    // after this line, or no camera would start active.
    camera.setActive(rig.cameras.empty());
    rig.cameras.push_back(&camera);
  }
  rig.boundToAction = [](platform::KeyCode key) { return key == platform::KeyCode::Alpha2; };
  const BattleCamera* told = nullptr;
  rig.onSwitch = [&told](const BattleCamera* camera) { told = camera; };
  struct Case {
    platform::KeyCode key;
    std::size_t active;
  };
  // The cases run in order on one rig, so each starts from the camera the last one left. A digit
  // picks the index one below it: 3 gives index 2, and 8 would be index 7 in a list of 3, so index
  // 2 stays.
  const Case cases[] = {{platform::KeyCode::Alpha3, 2},   // close
                        {platform::KeyCode::Alpha2, 2},   // bound to an action: stays the action's
                        {platform::KeyCode::Alpha8, 2},   // no eighth camera
                        {platform::KeyCode::Alpha1, 0}};  // follow again
  for (const Case& c : cases) {
    input.beginFrame();
    input.apply(platform::KeyEvent{c.key, true});
    engine.runFrame(1.0 / 60);
    // The release follows the frame, so the next case starts with no key held.
    input.beginFrame();
    input.apply(platform::KeyEvent{c.key, false});
    EXPECT_EQ(rig.activeIndex(), c.active) << static_cast<int>(c.key);
    for (std::size_t i = 0; i < rig.cameras.size(); ++i)
      EXPECT_EQ(rig.cameras[i]->activeSelf(), i == c.active) << static_cast<int>(c.key);
  }
  // The callback hands over the camera component, here the one from the last switch, back to index
  // 0.
  EXPECT_EQ(told, rig.cameras[0]->getComponent<BattleCamera>());
}

}  // namespace
}  // namespace dojo::frontend
