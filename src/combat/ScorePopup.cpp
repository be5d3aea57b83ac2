/*
 * Sets up a score popup's text and look by its points, holds it still for its delay, then slides
 * it toward larger x until it passes the end and destroys itself.
 */
#include "combat/ScorePopup.h"

#include "platform/objects/Object.h"
#include "platform/objects/Time.h"

namespace dojo::combat {

void ScorePopup::begin(int shownPoints, float waitSeconds, const PopupPath& popupPath) {
  path = popupPath;
  points = shownPoints;
  text = std::to_string(shownPoints);
  delay = waitSeconds;
  if (points >= 300) {
    fontSize = 40;
    bold = true;
    color = {0, 255, 255, 255};
  } else {
    fontSize = 35;
    // So 150 is plain, 250 is bold at the same size, and 300 takes the larger branch above.
    bold = points >= 200;
  }
  object().transform().localPosition.x = path.startX;
}

void ScorePopup::update() {
  const float dt = static_cast<float>(time().deltaTime());
  if (delay > 0) {
    delay -= dt;
    return;
  }
  float& x = object().transform().localPosition.x;
  x += dt * path.speed;
  if (x > path.endX) object().destroy();
}

}  // namespace dojo::combat
