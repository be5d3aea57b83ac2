#include "frontend/TutorialDemonstration.h"

#include <cmath>

#include "combat/MoveTable.h"
#include "frontend/FighterFigure.h"
#include "platform/drawing/Camera.h"

namespace dojo::frontend {

namespace {

// The figure stands about 190 pose units tall; a margin above its head.
constexpr float figureUnits = 230;

}  // namespace

TutorialDemonstration::TutorialDemonstration(platform::Rect rectInParent) : UiElement(rectInParent) {
  animator.addState({blastbeatState, {blastbeatState, clipSeconds, true}, ""});
}

int TutorialDemonstration::strikeIndex() const {
  return static_cast<int>(std::floor(animator.normalizedTime() * 2));
}

void TutorialDemonstration::drawSelf(platform::DrawList& list, const platform::Rect& screen,
                                     const platform::UiDrawState&) const {
  if (animator.currentState() != blastbeatState || screen.h <= 0) return;
  const int strike = strikeIndex();
  const float half = clipSeconds / 2;
  FighterFigureState figure;
  figure.facingLeft = strike % 2 == 1;
  figure.move = {.value = combat::move::handComboFirst + strike % 3, .comboStep = strike % 5 + 1};
  figure.seconds = (animator.normalizedTime() * 2 - static_cast<float>(strike)) * half;
  figure.clock = animator.stateTime();

  // The camera puts the feet near the element's foot and the figure in its middle.
  platform::Camera camera(screen.w, screen.h);
  camera.zoom = screen.h / figureUnits;
  const float floorY = screen.y + screen.h * 0.95f;
  camera.position = {(screen.w / 2 - (screen.x + screen.w / 2)) / camera.zoom,
                     (floorY - screen.h / 2) / camera.zoom};
  drawFighterFigure(list, camera, look, figure);
}

}  // namespace dojo::frontend
