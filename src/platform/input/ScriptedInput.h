// Headless input: events queued for chosen frames and replayed in order, so tests and
// autoplay press keys, buttons and the pointer on exact frames. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/input/InputEvent.h"
#include "platform/input/InputSource.h"

namespace dojo::platform {

class ScriptedInput final : public InputSource {
 public:
  // Frame 0 is the first pollFrame call. Events of one frame apply in the order they were added.
  void at(std::uint64_t frame, InputEvent event);

  void pressKey(std::uint64_t frame, KeyCode key);
  void releaseKey(std::uint64_t frame, KeyCode key);
  // Down on `frame`, up on the next one.
  void tapKey(std::uint64_t frame, KeyCode key);
  void pressButton(std::uint64_t frame, ControllerButton button);
  void releaseButton(std::uint64_t frame, ControllerButton button);
  void tapButton(std::uint64_t frame, ControllerButton button);
  void movePointer(std::uint64_t frame, Point position);
  // Moves there and presses on `frame`, releases on the next one.
  void click(std::uint64_t frame, Point position, int button = 0);
  void typeText(std::uint64_t frame, std::string text);

  void pollFrame(Input& input) override;
  // The frame the next pollFrame call plays.
  std::uint64_t frame() const { return nextFrame; }
  bool finished() const { return events.lower_bound(nextFrame) == events.end(); }

 private:
  std::multimap<std::uint64_t, InputEvent> events;
  std::uint64_t nextFrame = 0;
};

}  // namespace dojo::platform
