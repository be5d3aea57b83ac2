// The count-in of the game scene, read from the level director every frame: while the start
// pause runs, its panel shows 4-3-2-1 on the pause's beats with dancers set to the level's
// tempo; from the pause's last tick it shows its go word, and fades out once the pause is
// over. Main thread.
#pragma once

#include <string>
#include <vector>

#include "platform/objects/Component.h"

namespace dojo::platform {
class Animator;
class CanvasGroup;
class Text;
}  // namespace dojo::platform

namespace dojo::session {
class LevelDirector;
}

namespace dojo::frontend {

class IntroCountdown : public platform::Component {
 public:
  static constexpr double panelFadeSeconds = 0.6;
  static constexpr int countFrom = 4;

  struct Dancer {
    platform::Animator* animator = nullptr;
    float referenceBpm = 0;  // the tempo its clips were made for
  };

  // What the counter shows after `ticks` beat ticks of a start pause `pauseBeats` long: the
  // beats left, from countFrom down to 1; 0 (nothing) while more beats are left and once the
  // last beat has ticked.
  static int countInValue(int pauseBeats, int ticks);

  // Set when the scene is assembled; absent ones are skipped.
  std::vector<Dancer> dancers;
  platform::CanvasGroup* panel = nullptr;
  platform::Text* counter = nullptr;
  std::string goText;  // shown while the panel fades

  // One frame of the count-in from the director's state.
  void show(const session::LevelDirector& director, float deltaTime);
  int count() const { return count_; }

 protected:
  // After the updates and sequences, so the frame draws what they left.
  void lateUpdate() override;

 private:
  void startDancers(float bpm);

  int count_ = 0;
  bool counting_ = false;
  double fadeLeft_ = 0;
};

}  // namespace dojo::frontend
