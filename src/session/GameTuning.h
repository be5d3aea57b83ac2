// Designer-set factors of one game scene that the spawn director, enemies and fighter read;
// filled from the scene's data when the scene is assembled. Main thread.
#pragma once

#include "platform/objects/SingletonComponent.h"

namespace dojo::session {

class GameTuning : public platform::SceneSingleton<GameTuning> {
 public:
  // Scales every enemy's walk (with bpm / 100).
  float enemySpeedMultiplier = 0;
  // Beats the enemies walk slowed after a parry and after a miss.
  float parrySlowBeats = 0;
  float missSlowBeats = 0;
  // Beats the fighter stays stunned after a hit.
  float stunBeats = 0;
};

}  // namespace dojo::session
