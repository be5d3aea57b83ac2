// The level director's numbers on the battle HUD, read from its state every frame: the song's
// progress, the beat counter, the combo bar with its multiplier and the warm-up bar. Main thread.
#pragma once

#include "platform/objects/Component.h"

namespace dojo::platform {
class Image;
class Text;
}  // namespace dojo::platform

namespace dojo::session {
class LevelDirector;
}

namespace dojo::frontend {

class LevelHud : public platform::Component {
 public:
  // The controls it writes, set when the scene is assembled; an absent one is skipped.
  platform::Image* songProgressBar = nullptr;
  platform::Text* beatCounterText = nullptr;
  platform::Image* comboBar = nullptr;
  platform::Text* multiplierText = nullptr;
  platform::Image* warmUpBar = nullptr;

  // The counter changes with each beat counted: after a restart it keeps the last run's last
  // beat until the first new one.
  void show(const session::LevelDirector& director);

 protected:
  // After the updates and sequences, so the frame draws what they left.
  void lateUpdate() override;
};

}  // namespace dojo::frontend
