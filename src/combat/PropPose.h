// What an oscillator moves on a prop: its offset from where the band placed it, scale, Euler
// angles (degrees), colour and the alpha of its canvas group when it has one. Plain record.
#pragma once

#include "platform/drawing/DrawList.h"
#include "platform/objects/Vec3.h"

namespace dojo::combat {

struct PropPose {
  platform::Vec3 position;
  platform::Vec3 scale{1, 1, 1};
  platform::Vec3 euler;
  // The prop's tint; its alpha is the sprite's.
  platform::Color color;
  // With a canvas group the fade modes drive the group's alpha, else the sprite's.
  bool canvasGroup = false;
  float groupAlpha = 1;
  friend bool operator==(const PropPose&, const PropPose&) = default;
};

}  // namespace dojo::combat
