// An ability's picture, drawn by code from lines and circles inside its rectangle; the scene data
// names the picture as this code names it. Greyed while the ability is locked. Main thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/ui/UiElement.h"

namespace dojo::frontend {

class AbilityIcon : public platform::UiElement {
 public:
  static constexpr std::array<std::string_view, 8> pictures{"heart",  "shield", "bolt",  "bolts",
                                                            "arrows", "stance", "arena", "star"};

  using UiElement::UiElement;

  // Whether this code draws a picture of that name.
  static bool draws(std::string_view picture);

  std::string picture;  // one of `pictures`; another draws nothing
  platform::Color color;
  bool greyed = false;  // the locked look

 protected:
  void drawSelf(platform::DrawList& list, const platform::Rect& screen,
                const platform::UiDrawState& state) const override;
};

}  // namespace dojo::frontend
