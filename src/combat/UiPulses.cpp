/*
 * Shows interface elements for a short time and hides them again: the health pulse by an age
 * counted in update, which a restart sets back to 0, and the charge pulses by one sequence per
 * call.
 */
#include "combat/UiPulses.h"

#include "platform/objects/Time.h"
#include "platform/ui/UiElement.h"

namespace dojo::combat {
namespace {

void setShown(platform::UiElement* element, bool shown) {
  if (element != nullptr) element->visible = shown;
}

}  // namespace

void UiPulses::restartHealthPulse() {
  healthPulseAge = 0;
  setShown(healthPulse, true);
}

void UiPulses::update() {
  if (healthPulseAge < 0) return;
  healthPulseAge += static_cast<float>(time().deltaTime());
  if (healthPulseAge >= healthPulseSeconds) {
    healthPulseAge = -1;
    setShown(healthPulse, false);
  }
}

void UiPulses::showChargePulse() {
  if (chargePulses.empty()) return;
  // Needed when the list has become shorter since the last call.
  if (nextPulse >= static_cast<int>(chargePulses.size())) nextPulse = 0;
  startSequence(chargePulse(chargePulses[static_cast<std::size_t>(nextPulse)]));
  nextPulse = (nextPulse + 1) % static_cast<int>(chargePulses.size());
}

// Takes the pair by value, so the coroutine holds its own copy across the wait.
platform::Sequence UiPulses::chargePulse(std::pair<platform::UiElement*, platform::UiElement*> pair) {
  setShown(pair.first, true);
  setShown(pair.second, true);
  co_await platform::seconds(chargePulseSeconds);
  setShown(pair.first, false);
  setShown(pair.second, false);
}

}  // namespace dojo::combat
