// A field of a scene's JSON data that is missing or of the wrong type, named by its path.
#pragma once

#include <stdexcept>

namespace dojo::app {

struct SceneJsonError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace dojo::app
