// The fighter and its strike range as the start pause of an autoplay run ends: what the
// switched-on abilities made of the level's start values.
#pragma once

namespace dojo::app {

struct AutoplayLevelStart {
  int health = 0;
  int maxHealth = 0;
  int charges = 0;
  float leftReach = 0;
  float rightReach = 0;
  float stageWidth = 0;
  int score = 0;
};

}  // namespace dojo::app
