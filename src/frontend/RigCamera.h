// One camera of the battle's rig as the scene data gives it: its name, how close it is (screen
// pixels per world unit), how briskly it follows the fighter and the share of the picture's
// width, centred, the fighter never leaves. Plain record.
#pragma once

#include <string>

namespace dojo::frontend {

struct RigCamera {
  std::string name;
  float zoom = 0;
  float followRate = 0;
  float band = 0;
};

}  // namespace dojo::frontend
