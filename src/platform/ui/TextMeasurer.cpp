/*
 * Gives layout code the width of a text before it is drawn. A pointer held in one function-local
 * static selects between the installed measurer and a plain character-count estimate.
 */
#include "platform/ui/TextMeasurer.h"

#include <algorithm>

namespace dojo::platform {
namespace {

const TextMeasurer*& installed() {
  static const TextMeasurer* measurer = nullptr;
  return measurer;
}

}  // namespace

// "café" is five bytes but four characters, so at size 20 it gives 4 * 20 * 0.55 = 44.
float estimateTextWidth(std::string_view text, float size) {
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // not a continuation byte
  });
  return static_cast<float>(characters) * size * 0.55f;
}

void setTextMeasurer(const TextMeasurer* measurer) { installed() = measurer; }

float measureText(std::string_view text, float size) {
  const TextMeasurer* measurer = installed();
  return measurer ? measurer->measure(text, size).width : estimateTextWidth(text, size);
}

}  // namespace dojo::platform
