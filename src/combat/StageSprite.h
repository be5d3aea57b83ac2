// A picture on the stage that game logic tints, sizes and shows or hides (health bars, icons,
// strike-range zones); the Battle scene's drawing reads it. Main thread.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"

namespace dojo::combat {

struct StageSprite {
  std::string sprite;  // resource path; empty draws nothing but a plain shape of `color`
  platform::Color color;
  float width = 0;
  float height = 0;
  bool shown = true;
  bool flipX = false;  // mirrored to face the fighter
};

}  // namespace dojo::combat
