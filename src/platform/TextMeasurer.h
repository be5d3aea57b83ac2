// How big a text is drawn, for laying out interface controls before anything is drawn.
#pragma once

#include <string_view>

namespace dojo::platform {

enum class FontStyle { Regular, Bold };

struct TextSize {
  float width = 0;
  float height = 0;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // size is the pixel height of TextCommand; lines are separated by '\n'.
  virtual TextSize measure(std::string_view text, float size, FontStyle style = FontStyle::Regular) const = 0;
};

}  // namespace dojo::platform
