/*
 * Steps a particle burst and a scanline flash through fixed times and checks where they are and
 * how far they have faded. The burst is read back through the rectangles it draws.
 */
#include "platform/drawing/ParticleBurst.h"

#include <gtest/gtest.h>

#include <variant>

#include "platform/drawing/ScreenEffects.h"

namespace dojo::platform {
namespace {

TEST(ParticleBurst, ParticlesFallFadeAndExpire) {
  ParticleBurst burst(3);
  BurstSettings settings;
  settings.origin = {100, 100};
  // Equal minimum and maximum leave nothing to chance: after 0.5 s at speed 50 each particle is 25
  // to the right, at 125.
  settings.angleMin = settings.angleMax = 0;  // all to the right
  settings.speedMin = settings.speedMax = 50;
  settings.gravity = {0, 200};
  settings.lifetime = 1;
  settings.color = {255, 128, 0, 200};
  burst.emit(settings, 5);
  EXPECT_EQ(burst.aliveCount(), 5u);

  for (int i = 0; i < 5; ++i) burst.update(0.1f);
  DrawList list;
  burst.draw(list);
  ASSERT_EQ(list.commands.size(), 5u);
  const auto& square = std::get<FillRectCommand>(list.commands[0]);
  float centreX = square.rect.x + square.rect.w / 2;
  float centreY = square.rect.y + square.rect.h / 2;
  EXPECT_NEAR(centreX, 125, 0.01f);
  EXPECT_GT(centreY, 120) << "gravity pulls along +y";
  EXPECT_NEAR(square.color.a, 100, 1) << "half its life: half its alpha";

  // This makes 1.1 s in all, clearly past the lifetime of 1 s despite rounding in the sums.
  for (int i = 0; i < 6; ++i) burst.update(0.1f);
  EXPECT_EQ(burst.aliveCount(), 0u);
}

TEST(ScanlineFlash, FadesOutOverItsDuration) {
  ScanlineFlash flash;
  EXPECT_EQ(flash.strength(), 0);
  flash.trigger(0.2f);
  EXPECT_EQ(flash.strength(), 1);
  flash.update(0.1f);
  EXPECT_NEAR(flash.strength(), 0.5f, 1e-5f);
  // More than the 0.1 s left: the strength stops at zero and does not go negative.
  flash.update(0.5f);
  EXPECT_EQ(flash.strength(), 0);
}

}  // namespace
}  // namespace dojo::platform
