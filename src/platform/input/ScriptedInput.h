// Headless input: events queued for chosen frames and replayed in order, so tests and
// autoplay press keys, buttons and the pointer on exact frames. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // A click on the centre of the element so named, found through `locate` on that frame; when
  // none is shown the script fails (missingName) and asks to quit.
  void clickNamed(std::uint64_t frame, std::string name);
  // A controller joins the connected list, or the last one leaves it.
  void connectController(std::uint64_t frame, std::string name);
  void removeController(std::uint64_t frame);

  // Where the element of a name is on screen now; none when no such element is shown.
  std::function<std::optional<Point>(std::string_view name)> locate;
  // The name a named click could not find; empty while none failed.
  const std::string& missingName() const { return missing_; }

  void pollFrame(Input& input) override;
  // The frame the next pollFrame call plays.
  std::uint64_t frame() const { return nextFrame; }
  bool finished() const {
    return events.lower_bound(nextFrame) == events.end() && steps.lower_bound(nextFrame) == steps.end();
  }

 private:
  // Steps that need the frame's state: they run after the frame's events, in order.
  void later(std::uint64_t frame, std::function<void(Input&)> step);

  std::multimap<std::uint64_t, InputEvent> events;
  std::multimap<std::uint64_t, std::function<void(Input&)>> steps;
  std::vector<std::string> controllers_;
  std::string missing_;
  std::uint64_t nextFrame = 0;
};

}  // namespace dojo::platform
