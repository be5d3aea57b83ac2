// A tournament picture drawn by code from shapes: an event's list pictures ("event/flame",
// "event/wave", "event/star", "event/moon", "event/blades") and the badges ("badge/gold",
// "badge/silver", "badge/bronze"). A name this code does not draw gets the default picture, a
// plain diamond, so whatever a server names the screen never shows a hole. Main thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/UiElement.h"

namespace dojo::frontend {

class EventPicture : public platform::UiElement {
 public:
  using UiElement::UiElement;

  // Whether this code draws a picture of that name (others draw the default).
  static bool draws(std::string_view picture);

  std::string picture;
  platform::Color color{255, 79, 139, 255};
  platform::Color trim{63, 208, 255, 255};

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;
};

}  // namespace dojo::frontend
