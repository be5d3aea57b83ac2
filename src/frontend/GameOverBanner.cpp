#include "frontend/GameOverBanner.h"

#include "platform/drawing/Animator.h"
#include "platform/ui/Image.h"

namespace dojo::frontend {

void GameOverBanner::show(bool isVictory) {
  if (title) title->sprite = isVictory ? victoryTitle : defeatTitle;
  if (leftSide) leftSide->sprite = isVictory ? victoryLeft : defeatLeft;
  if (rightSide) rightSide->sprite = isVictory ? victoryRight : defeatRight;
  if (animator) animator->play(fadeInState);
}

}  // namespace dojo::frontend
