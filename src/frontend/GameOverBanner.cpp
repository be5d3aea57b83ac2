/*
 * Fills the banner's pictures and texts for one outcome, then shows the panel and starts the fade.
 * hide keeps the outcome, so showsVictory still answers for the last run shown. Null element
 * pointers are skipped one by one.
 */
#include "frontend/GameOverBanner.h"

#include "frontend/BannerPicture.h"
#include "platform/drawing/Animator.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"

namespace dojo::frontend {

namespace {

void paint(BannerPicture* picture, const std::string& name, platform::Color color, platform::Color trim) {
  if (picture == nullptr) return;
  picture->picture = name;
  picture->color = color;
  picture->trim = trim;
}

}  // namespace

void GameOverBanner::show(session::RunEndReason reason) {
  shown_ = true;
  victory_ = session::isVictory(reason);
  const platform::Color color = victory_ ? victoryColor : defeatColor;
  paint(title, victory_ ? victoryTitle : defeatTitle, color, trim);
  if (title != nullptr) title->caption = victory_ ? victoryCaption : defeatCaption;
  paint(leftSide, victory_ ? victorySide : defeatSide, color, trim);
  paint(rightSide, victory_ ? victorySide : defeatSide, color, trim);
  // Both sides use the same picture name; flipping the right one makes them a symmetrical pair.
  if (rightSide != nullptr) rightSide->mirrored = true;
  // The reason is the index itself, so a fourth RunEndReason needs a longer reasonTexts.
  if (reasonText != nullptr) reasonText->text = reasonTexts[static_cast<std::size_t>(reason)];
  if (panel != nullptr) panel->show();
  if (animator) animator->play(fadeInState);
}

void GameOverBanner::hide() {
  shown_ = false;
  if (panel != nullptr) panel->hide();
}

}  // namespace dojo::frontend
