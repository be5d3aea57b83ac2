/*
 * Builds a small stage by hand, loads the StormCourtyard arena onto it and checks which objects
 * end up carrying the Storm screen effect. Each case has its own engine and sets the loader's
 * fields before any frame runs, then either calls load itself or leaves the loading to the first
 * frame. The scenery's own copy of the effect is expected in each case, while the copies on the
 * two camera children depend on the case.
 */
#include "app/ArenaLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ArenaList.h"
#include "app/BattleSceneData.h"
#include "combat/Scenery.h"
#include "frontend/BattleView.h"
#include "frontend/ScreenEffect.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"

namespace dojo::app {
namespace {

TEST(ArenaLoader, PutsTheCameraEffectOnTheRigsCamerasUnlessALateLoadLeavesThemClear) {
  const platform::Resources resources({DOJO_SOURCE_DATA_DIR});
  const auto data = loadBattleSceneData(resources);
  ASSERT_TRUE(data) << data.error();
  const std::vector<std::string> list = loadArenaList(resources);
  struct Case {
    const char* name;
    bool loadOnStart;
    bool attachCameraEffects;
    bool onCameras;
  };
  // Only the second row expects bare cameras: it loads late and does not attach. The first row
  // shows that attachCameraEffects may stay false when load is called directly.
  const Case cases[] = {
      {"at once", false, false, true}, {"late", true, false, false}, {"late, attached", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Engine engine;
    platform::Scene& scene = engine.scenes().activeScene();
    platform::Object& stage = scene.createObject("Stage");
    auto& view = stage.addComponent<frontend::BattleView>(data->view, nullptr);
    platform::Object& cameras = scene.createObject("Cameras");
    cameras.createChild("Follow");
    cameras.createChild("Wide");
    auto& loader = stage.addComponent<ArenaLoader>();
    loader.view = &view;
    loader.loadOnStart = c.loadOnStart;
    loader.attachCameraEffects = c.attachCameraEffects;
    platform::Random random(1);
    loader.arenaTemplate = chooseArena(resources, "Arenas/StormCourtyard", list, random);
    ASSERT_TRUE(loader.arenaTemplate);
    // With loadOnStart set the test makes no call, so the scenery asserted below must have come
    // from running the frame.
    if (!c.loadOnStart) loader.load();
    engine.runFrame(1.0 / 60);
    ASSERT_NE(view.scenery, nullptr);
    // The stage effects keep a copy of their own, which a view without cameras shows.
    const auto* own = view.scenery->object().getComponent<frontend::ScreenEffect>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->effect, combat::CameraEffect::Storm);
    EXPECT_EQ(view.screenEffect(), own);
    for (std::size_t i = 0; i < cameras.childCount(); ++i) {
      const auto* effect = cameras.child(i).getComponent<frontend::ScreenEffect>();
      EXPECT_EQ(effect != nullptr, c.onCameras) << cameras.child(i).name();
      if (effect != nullptr) {
        EXPECT_EQ(effect->effect, combat::CameraEffect::Storm);
      }
    }
  }
}

}  // namespace
}  // namespace dojo::app
