// Names kept in one stored text, each preceded by "," (",spring,summer"): the finished events
// already announced, the events whose award was already granted.
#pragma once

#include <string>
#include <vector>

namespace dojo::content {

inline std::vector<std::string> commaNames(const std::string& stored) {
  std::vector<std::string> names;
  std::size_t at = 0;
  while (at <= stored.size()) {
    const std::size_t comma = stored.find(',', at);
    const std::string part = stored.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (!part.empty()) names.push_back(part);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return names;
}

}  // namespace dojo::content
