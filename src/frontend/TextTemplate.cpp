/*
 * Replaces places from left to right and resumes the search behind each inserted value, so a value
 * containing its own "{name}" is not filled again and cannot loop forever.
 */
#include "frontend/TextTemplate.h"

namespace dojo::frontend {

std::string fillIn(std::string format, std::string_view name, const std::string& value) {
  const std::string key = "{" + std::string(name) + "}";
  for (auto at = format.find(key); at != std::string::npos; at = format.find(key, at + value.size()))
    format.replace(at, key.size(), value);
  return format;
}

}  // namespace dojo::frontend
