/*
 * Measures text through one replaceable function shared by the whole program, and falls back to
 * the estimate while that function is empty.
 */
#include "platform/TextMeasurer.h"

#include <algorithm>

namespace dojo::platform {
namespace {

TextMeasurer& installed() {
  static TextMeasurer measurer;
  return measurer;
}

}  // namespace

// Counting code points keeps accented letters from counting twice: "né" at size 20 gives 2 * 20 *
// 0.55 = 22.
float estimateTextWidth(std::string_view text, float size) {
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  });
  return static_cast<float>(characters) * size * 0.55f;
}

void setTextMeasurer(TextMeasurer measurer) { installed() = std::move(measurer); }

float measureText(std::string_view text, float size) {
  const auto& measurer = installed();
  return measurer ? measurer(text, size) : estimateTextWidth(text, size);
}

}  // namespace dojo::platform
