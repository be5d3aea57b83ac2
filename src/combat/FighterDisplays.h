// The interface and stage pieces the fighter keeps up to date: health, charges, score, the
// weapon panel, the miss marker, the damage flash, the shield and where score popups appear.
// Any of them may be absent. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/objects/Template.h"

namespace dojo::platform {
class Image;
class Object;
class Text;
class UiElement;
}  // namespace dojo::platform

namespace dojo::combat {

struct FighterDisplays {
  platform::Image* healthBar = nullptr;
  platform::Text* healthText = nullptr;
  platform::Image* chargeBar = nullptr;
  std::vector<platform::Text*> scoreTexts;
  platform::UiElement* weaponPanel = nullptr;
  platform::Image* weaponIcon = nullptr;
  std::string katanaSprite;
  std::string discSprite;
  std::string scytheSprite;
  platform::Text* weaponUsesText = nullptr;
  platform::UiElement* missMarker = nullptr;
  std::vector<platform::Image*> flashImages;  // the red screen flash
  platform::Object* shieldVisual = nullptr;
  platform::Template scorePopupTemplate;
  platform::Object* scorePopupParent = nullptr;
};

}  // namespace dojo::combat
