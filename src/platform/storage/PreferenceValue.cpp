#include "platform/storage/PreferenceValue.h"

#include <cstdio>

#include "platform/helpers/TerminalText.h"

namespace dojo::platform {

std::string PreferenceValue::describe() const {
  switch (type) {
    case Type::Integer:
      return "the integer " + std::to_string(integer);
    case Type::Real: {
      char text[40];
      // %.1f keeps "1000.0" recognisable as a real; %.17g would print it as "1000".
      if (real == static_cast<double>(static_cast<long long>(real)) && real > -1e15 && real < 1e15) {
        std::snprintf(text, sizeof text, "%.1f", real);
      } else {
        std::snprintf(text, sizeof text, "%.17g", real);
      }
      return std::string("the real number ") + text;
    }
    case Type::Text: {
      // Log lines reach a terminal; the text is whatever was stored.
      const std::string shown = bytes.size() > 80 ? bytes.substr(0, 80) + "..." : bytes;
      return "the text \"" + terminalSafe(shown) + "\"";
    }
    case Type::Blob:
      return "a blob of " + std::to_string(bytes.size()) + " bytes";
    case Type::Null:
      break;
  }
  return "NULL";
}

}  // namespace dojo::platform
