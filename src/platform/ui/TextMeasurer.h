// How big a text is drawn, for laying out interface controls before anything is drawn.
// The renderer installs a measurer backed by its fonts; until then an estimate from the
// character count is used. Main thread.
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

// Characters (UTF-8 code points) × size × 0.55.
float estimateTextWidth(std::string_view text, float size);
// The measurer must outlive its installation; nullptr restores the estimate.
void setTextMeasurer(const TextMeasurer* measurer);
// Width of one line of text at a size, by the installed measurer.
float measureText(std::string_view text, float size);

}  // namespace dojo::platform
