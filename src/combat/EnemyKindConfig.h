// The designer values of one enemy kind, read from the Battle scene's data and given to every
// pooled copy of that kind.
#pragma once

#include "platform/drawing/DrawList.h"

namespace dojo::combat {

struct EnemyKindConfig {
  int maxHealth = 1;
  float walkSpeed = 0;       // scene units per second before the spawn director's factors
  int scoreValue = 0;        // points per kill before the multiplier
  float bodyOffsetLeft = 0;  // the body's local x when the enemy comes from the left
  float bodyOffsetRight = 0;
  float healthBarUnit = 56.4f;  // bar width per point of health
  platform::Color barColor;
  platform::Color barColorInReach;
};

}  // namespace dojo::combat
