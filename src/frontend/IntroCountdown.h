// The count-in of the game scene: dancers set to the level's tempo, the fading intro panel and
// the 4-3-2-1 counter, driven by animation events of the scene. Main thread.
#pragma once

#include <vector>

#include "platform/objects/Component.h"
#include "platform/sequences/Sequence.h"

namespace dojo::platform {
class Animator;
class CanvasGroup;
class Text;
}  // namespace dojo::platform

namespace dojo::frontend {

class IntroCountdown : public platform::Component {
 public:
  static constexpr double panelFadeSeconds = 1.3;
  static constexpr int countFrom = 4;

  struct Dancer {
    platform::Animator* animator = nullptr;
    float referenceBpm = 0;  // the tempo its clips were made for
  };

  std::vector<Dancer> dancers;
  platform::CanvasGroup* panel = nullptr;
  platform::Text* counter = nullptr;

  // Once per scene: dancers to the tempo and triggered, then the panel fades out.
  void startDancers(float bpm);
  void resetCountdown();
  void tickCountdown();
  void showCountdown();

  int count() const { return count_; }

 private:
  platform::Sequence fadePanel();

  int count_ = countFrom;
  bool dancersStarted_ = false;
};

}  // namespace dojo::frontend
