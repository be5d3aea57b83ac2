// A text inside its rectangle, aligned left, centre or right: one line, or several where it
// holds line breaks ('\n') or, with `wrap`, where its words would run past the rectangle's
// width. The lines stand as one block centred vertically in the rectangle.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UiElement.h"

namespace dojo::platform {

class Text : public UiElement {
 public:
  explicit Text(Rect rectInParent = {}, std::string content = {});

  std::string text;
  float size = 24;
  Color color;
  TextAlign align = TextAlign::Left;
  // Breaks lines between words to fit the width; a word longer than the width keeps its line.
  bool wrap = false;
  float lineSpacing = 1.2f;  // distance between lines, in sizes
  // Drawn smaller where its widest line would run past the rectangle's width (a label whose
  // translation is longer than its button), down to `minimumSize`.
  bool shrinkToFit = false;
  float minimumSize = 12;

  // Width of the widest line.
  float preferredWidth() const;
  // The lines as they are drawn.
  std::vector<std::string> lines() const;

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;
};

}  // namespace dojo::platform
