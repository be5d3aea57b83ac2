// A line of text inside its rectangle, vertically centred, aligned left, centre or right.
#pragma once

#include "platform/ui/UiElement.h"

namespace dojo::platform {

class Text : public UiElement {
 public:
  explicit Text(Rect rectInParent = {}, std::string content = {});

  std::string text;
  float size = 24;
  Color color;
  TextAlign align = TextAlign::Left;

  float preferredWidth() const;

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;
};

}  // namespace dojo::platform
