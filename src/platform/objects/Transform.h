// Where an object stands relative to its parent: local position, Euler rotation in degrees, scale.
#pragma once

#include "platform/objects/Vec3.h"

namespace dojo::platform {

struct Transform {
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1.0f, 1.0f, 1.0f};
};

}  // namespace dojo::platform
