// The level director's numbers on the battle HUD, read from its state every frame: the song's
// progress, the beat counter, the combo bar with its multiplier, the warm-up's count and bar,
// and the difficulty the level is played at. Main thread.
#pragma once

#include <string>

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
  platform::Text* warmUpText = nullptr;
  platform::Text* difficultyText = nullptr;
  // The warm-up line; "{hits}" and "{needed}" stand for the strikes made and needed.
  std::string warmUpFormat = "{hits} / {needed}";

  // The counter shows the beats counted so far: 0 through the start pause, also after a restart.
  void show(const session::LevelDirector& director);

 protected:
  // After the updates and sequences, so the frame draws what they left.
  void lateUpdate() override;
};

}  // namespace dojo::frontend
