/*
 * Checks a full-screen camera effect: which clock it runs on, which of its two draw calls puts it
 * on the screen, and whether lightning may flash. The effects sit in a scene and advance with
 * engine frames; the tests then read their state or count the commands they draw. The song clock
 * is read from a level director in the same scene.
 */
#include "frontend/ScreenEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/drawing/DrawList.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {
namespace {

using combat::CameraEffect;

constexpr double frame = 1.0 / 60;

std::size_t drawnOver(const ScreenEffect& effect) {
  platform::DrawList list;
  effect.drawOver(list);
  return list.commands.size();
}

TEST(ScreenEffect, RunsOnItsOwnClockOrTheSongsAndDrawsWhereItIsAsked) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes().activeScene();
  auto& effect = scene.createObject("Camera").addComponent<ScreenEffect>(CameraEffect::Rain, 1280.0f, 720.0f);
  for (int i = 0; i < 30; ++i) engine.runFrame(frame);
  // Thirty frames of 1/60 s make half a second; the tolerance covers the rounding of the summed
  // steps.
  EXPECT_NEAR(effect.seconds(), 0.5f, 1e-4f);
  EXPECT_GT(effect.effects().rain, 0);

  platform::DrawList self;
  effect.draw(self);
  EXPECT_GT(self.commands.size(), 0u);
  EXPECT_EQ(drawnOver(effect), self.commands.size());
  effect.drawsItself = false;  // its view draws it under the interface, the host does not
  platform::DrawList host;
  effect.draw(host);
  EXPECT_TRUE(host.commands.empty());
  effect.effect = CameraEffect::None;
  engine.runFrame(frame);
  EXPECT_EQ(drawnOver(effect), 0u);

  // On the song's clock it follows the director's song time, back to the start on a restart.
  auto& director = scene.createObject("Director").addComponent<session::LevelDirector>();
  // The effect is never handed the director, so it has to find it in the scene.
  effect.onSongClock = true;
  struct Case {
    float songTime;
    float seconds;
  };
  // The time is taken over from the director, not added up, which lets it jump back from 12.5 to
  // 3. NaN is ignored and the last good time, 3, stays.
  const Case cases[] = {{12, 12}, {12.5f, 12.5f}, {3, 3}, {std::numeric_limits<float>::quiet_NaN(), 3}};
  for (const Case& c : cases) {
    director.songTime = c.songTime;
    engine.runFrame(frame);
    EXPECT_FLOAT_EQ(effect.seconds(), c.seconds) << c.songTime;
  }
}

TEST(ScreenEffect, AStormsLightningStrikesOnlyWhereFlashesAreAllowed) {
  platform::Engine engine;
  platform::Scene& scene = engine.scenes().activeScene();
  auto& allowed = scene.createObject("A").addComponent<ScreenEffect>(CameraEffect::Storm, 1280.0f, 720.0f);
  auto& calm = scene.createObject("B").addComponent<ScreenEffect>(CameraEffect::Storm, 1280.0f, 720.0f);
  calm.flashes = false;
  float brightest = 0, calmest = 0;
  // Ten seconds of frames; lightning comes and goes, so the peak is kept instead of the last
  // value.
  for (int i = 0; i < 10 * 60; ++i) {
    engine.runFrame(frame);
    brightest = std::max(brightest, allowed.effects().lightning);
    calmest = std::max(calmest, calm.effects().lightning);
  }
  EXPECT_GT(brightest, 0.5f);
  EXPECT_EQ(calmest, 0);
  EXPECT_EQ(calm.effects().rain, allowed.effects().rain);  // the rain falls all the same
}

}  // namespace
}  // namespace dojo::frontend
