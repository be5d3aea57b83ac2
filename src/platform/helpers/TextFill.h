// Filling a text's places ("{name}", "{reason}", ...) with their values. Pure, any thread.
#pragma once

#include <string>
#include <string_view>

namespace dojo::platform {

// Every `key` in `text` replaced by `value`; a value holding the key is not filled again.
inline void replaceAll(std::string& text, std::string_view key, std::string_view value) {
  if (key.empty()) return;
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
    text.replace(at, key.size(), value);
}

}  // namespace dojo::platform
