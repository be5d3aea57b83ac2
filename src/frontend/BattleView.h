// Turns the Battle scene's state into the frame's drawing: the stage, the strike range's zones
// and markers, the fighter (the scene's PlayerFighter) with its HUD, every enemy by kind and pose
// with its bars and markers, the miniboss's pattern preview, the timing feedback, the interface
// (HUD, pause menu, banners, results) and the screen distortion. The world (stage, reach,
// fighter, enemies) is seen through the battle camera, the interface is not; the arena's camera
// effect (the active camera's ScreenEffect) lies between them. Also keeps the interface canvas up
// to date with the frame's input. Main thread.
#pragma once

#include <functional>
#include <memory>

#include <vector>

#include "frontend/BattleViewLayout.h"
#include "frontend/DrawableComponent.h"
#include "frontend/FighterMotion.h"
#include "frontend/StageClock.h"
#include "frontend/StageDepth.h"
#include "frontend/StageMoment.h"
#include "frontend/StepBadge.h"
#include "frontend/TimingFeedback.h"
#include "platform/drawing/Camera.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/drawing/ScreenEffects.h"
#include "platform/ui/UiCanvas.h"

namespace dojo::platform {
class Input;
class Object;
class UiElement;
struct DrawList;
}  // namespace dojo::platform

namespace dojo::combat {
class PatternMiniboss;
class Scenery;
}  // namespace dojo::combat

namespace dojo::frontend {

class BattleCamera;
class ScreenEffect;

class BattleView : public DrawableComponent {
 public:
  BattleView(BattleViewLayout layout, const platform::Input* input);

  const BattleViewLayout& layout() const { return layout_; }
  const platform::UiCanvas* interfaceCanvas() const override { return &canvas_; }
  platform::UiCanvas& canvas() { return canvas_; }
  // What the screen distortion writes and the drawing applies.
  platform::ScreenEffects& effects() { return effects_; }
  // What the world is seen through: the battle camera's view, or the still stage camera
  // without one.
  const platform::Camera& worldView() const;
  // Where the fighter and the enemies are in the picture now.
  StageMoment stageMoment() const;
  const TimingFeedback& timing() const { return timing_; }

  // Scene references, set when the scene is assembled; absent ones are not drawn.
  const BattleCamera* camera = nullptr;  // absent: the view stays at x = 0
  platform::Object* enemyContainer = nullptr;
  // Drawn over the sky, behind the hills and everything standing on the stage (the music bars).
  std::function<void(platform::DrawList&)> drawBehindProps;
  // The arena's scenery drawn behind the fight (absent or inactive: the plain stage), how it
  // recedes, and whether lightning and full-screen flashes may show.
  const combat::Scenery* scenery = nullptr;
  StageDepth depth;
  bool flashes = true;
  // Drawn over the world: the active camera's, or without cameras the stage's own; none, or
  // disabled: a clear picture.
  const ScreenEffect* screenEffect() const;

  // Shown elements that hide themselves after a while (the combo-lost popup, the banner).
  void hideAfter(platform::UiElement* element, float seconds);

  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  struct Transient {
    platform::UiElement* element;
    float seconds;
    float shownFor;
  };

  void drawStage(platform::DrawList& list) const;
  void drawStrikeRange(platform::DrawList& list) const;
  void drawFighter(platform::DrawList& list) const;
  void drawEnemies(platform::DrawList& list) const;
  void drawFighterInterface(platform::DrawList& list) const;
  void drawPatternPanel(platform::DrawList& list) const;
  const combat::PatternMiniboss* bossInPlay() const;
  void drawDistortion(platform::DrawList& list) const;
  void drawArenaFloor(platform::DrawList& list) const;
  bool showsScenery() const;

  BattleViewLayout layout_;
  const platform::Input* input_;
  platform::UiCanvas canvas_;
  platform::Camera stillCamera_;
  platform::ScreenEffects effects_;
  std::vector<Transient> transients_;
  FighterMotion fighterMotion_;
  TimingFeedback timing_;
  StepBadge badge_;      // the miniboss's next step
  StageClock skyClock_;  // song seconds the sky has run
  mutable std::shared_ptr<const platform::PixelTexture> backdrop_;
  mutable const combat::Scenery* backdropFor_ = nullptr;
};

}  // namespace dojo::frontend
