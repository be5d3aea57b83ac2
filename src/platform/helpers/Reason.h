// Why an operation failed, in a form the interface can put into the player's language: a key of
// the interface texts and the values of its "{name}" places (the path, a limit). It travels
// beside the English message, which stays what the log says. An empty key: no known reason.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dojo::platform {

struct Reason {
  std::string key;
  std::vector<std::pair<std::string, std::string>> fields;
};

}  // namespace dojo::platform
