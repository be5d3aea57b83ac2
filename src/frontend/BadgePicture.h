// A tournament badge's picture, drawn by code from shapes: a medal on a ribbon whose metal the
// badge's picture name chooses ("Badges/gold", "Badges/silver", "Badges/bronze"); any other name
// gets the plain default medal, so an event that names a badge we do not draw still shows one.
// Main thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/UiElement.h"

namespace dojo::frontend {

class BadgePicture : public platform::UiElement {
 public:
  using UiElement::UiElement;

  // Whether this code draws that picture itself rather than the default.
  static bool draws(std::string_view picture);

  std::string picture;  // "Badges/" + a badge id

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;
};

}  // namespace dojo::frontend
