// The tutorial's autoplay player: does as each hint asks (the right strike, the left strike or
// the down action the lesson waits for, once its cooldown is over), keeps lesson 1's combo
// going with a strike whenever the beat gate would take one, and plays the fight like the
// perfect bot otherwise. The idle bot does nothing. Main thread (polled at each frame's start).
#pragma once

#include <functional>
#include <vector>

#include "app/AutoplayBot.h"
#include "platform/input/InputSource.h"
#include "platform/input/KeyCode.h"

namespace dojo::frontend {
class TutorialDirector;
}

namespace dojo::app {

class TutorialBot final : public platform::InputSource {
 public:
  explicit TutorialBot(BotKind kind) : kind_(kind) {}

  // Finds the running tutorial; null outside it.
  std::function<const frontend::TutorialDirector*()> tutorial;

  void pollFrame(platform::Input& input) override;

 private:
  BotKind kind_;
  std::vector<platform::KeyCode> held_;  // released on the next frame
};

// What the perfect tutorial bot does now for the tutorial in this state.
std::optional<BotAction> tutorialBotAction(const frontend::TutorialDirector& tutorial);

}  // namespace dojo::app
