/*
 * Formats through std::to_chars, which ignores the locale and writes no terminator, so its end
 * pointer sets the length.
 */
#include "session/NumberText.h"

#include <charconv>

namespace dojo::session {

std::string numberText(float value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general).ptr;
  return {buffer, end};
}

}  // namespace dojo::session
