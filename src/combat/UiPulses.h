// Short pulses on the fighter's health and charge displays when their values change; the
// interface drawing reads the pulse state. Main thread.
#pragma once

#include <utility>
#include <vector>

#include "platform/objects/Component.h"

namespace dojo::platform {
class UiElement;
}

namespace dojo::combat {

class UiPulses : public platform::Component {
 public:
  static constexpr float chargePulseSeconds = 0.5f;

  // Configuration (the scene's). The health pulse shows for healthPulseSeconds after each
  // restart; charge pulses are pairs used in turn.
  platform::UiElement* healthPulse = nullptr;
  float healthPulseSeconds = 0;
  std::vector<std::pair<platform::UiElement*, platform::UiElement*>> chargePulses;

  // State.
  float healthPulseAge = -1;  // below 0: not running
  int nextPulse = 0;

  void restartHealthPulse();
  void showChargePulse();

 protected:
  void update() override;

 private:
  platform::Sequence chargePulse(std::pair<platform::UiElement*, platform::UiElement*> pair);
};

}  // namespace dojo::combat
