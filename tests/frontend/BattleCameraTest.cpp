#include "frontend/BattleCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "frontend/BattleViewLayout.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::frontend {
namespace {

constexpr float dt = 1.0f / 60;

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

BattleCamera& cameraIn(platform::Engine& engine) {
  return engine.scenes().activeScene().createObject("Camera").addComponent<BattleCamera>(layout());
}

float screenX(const BattleCamera& camera, float worldX) { return camera.view().worldToScreen({worldX, 0}).x; }

TEST(BattleCamera, FollowsTheFighterSmoothlyAndKeepsItInTheMiddleBand) {
  // A strike slides the fighter 148 units in 5 frames.
  auto slide = [](int frame) { return 148.0f * std::clamp(static_cast<float>(frame - 10) / 5, 0.0f, 1.0f); };
  struct Case {
    std::string name;
    std::function<float(int)> fighterAt;  // world x by frame
    float maxStep;                        // pixels the camera may move in one frame
    float maxStepChange;                  // pixels the step may grow or shrink by from frame to frame
  };
  const Case cases[] = {
      {"a strike's slide", slide, 4, 1},
      {"a slide each beat, for a minute", [](int frame) { return 148.0f * static_cast<float>(frame / 39); },
       6, 1},
      {"back and forth", [](int frame) { return (frame / 39) % 2 == 0 ? 0.0f : -148.0f; }, 6, 1},
      // Faster than any spring eases: held at the band's edge, the camera moves with the fighter.
      {"a dash at 1800 units a second", [](int frame) { return 30.0f * static_cast<float>(frame); }, 20, 20},
  };
  for (const Case& c : cases) {
    platform::Engine engine;
    BattleCamera& camera = cameraIn(engine);
    camera.follow(c.fighterAt(0), dt);
    EXPECT_EQ(screenX(camera, c.fighterAt(0)), 640) << c.name << ": the first frame cuts to the fighter";
    float lastStep = 0;
    for (int frame = 1; frame < 3600; ++frame) {
      const float before = camera.x();
      const float x = c.fighterAt(frame);
      camera.follow(x, dt);
      const float step = (camera.x() - before) * 0.66f;
      const float onScreen = screenX(camera, x);
      ASSERT_GE(onScreen, 0.2f * 1280 - 0.01f) << c.name << ", frame " << frame;
      ASSERT_LE(onScreen, 0.8f * 1280 + 0.01f) << c.name << ", frame " << frame;
      ASSERT_LE(std::fabs(step), c.maxStep) << c.name << ", frame " << frame;
      ASSERT_LE(std::fabs(step - lastStep), c.maxStepChange) << c.name << ", frame " << frame;
      lastStep = step;
    }
  }
}

TEST(BattleCamera, SettlesOnTheFighterWithoutOvershootAndCutsOnARestart) {
  platform::Engine engine;
  BattleCamera& camera = cameraIn(engine);
  camera.follow(0, dt);
  float furthest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    camera.follow(148, dt);
    furthest = std::max(furthest, camera.x());
  }
  EXPECT_LE(furthest, 148.0f) << "the camera swung past the fighter";
  EXPECT_NEAR(camera.x(), 148.0f, 0.5f) << "two seconds after the slide";

  // A restart puts the fighter back at the start: no sweep across the stage.
  camera.follow(14800, dt);
  EXPECT_EQ(camera.x(), 14800.0f);
  camera.follow(0, dt);
  EXPECT_EQ(camera.x(), 0.0f);
}

}  // namespace
}  // namespace dojo::frontend
