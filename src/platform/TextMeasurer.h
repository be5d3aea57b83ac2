// Width of a text line for layout (carets, list widths). The renderer installs a measurer
// backed by its font; until then an estimate from the character count is used. Main thread.
#pragma once

#include <functional>
#include <string_view>

namespace dojo::platform {

using TextMeasurer = std::function<float(std::string_view text, float size)>;

// Characters (UTF-8 code points) × size × 0.55.
float estimateTextWidth(std::string_view text, float size);
// An empty measurer restores the estimate.
void setTextMeasurer(TextMeasurer measurer);
float measureText(std::string_view text, float size);

}  // namespace dojo::platform
