#include "platform/input/ScriptedInput.h"

#include "platform/input/Input.h"

namespace dojo::platform {

void ScriptedInput::at(std::uint64_t frame, InputEvent event) { events.emplace(frame, std::move(event)); }

void ScriptedInput::pressKey(std::uint64_t frame, KeyCode key) { at(frame, KeyEvent{key, true}); }
void ScriptedInput::releaseKey(std::uint64_t frame, KeyCode key) { at(frame, KeyEvent{key, false}); }
void ScriptedInput::tapKey(std::uint64_t frame, KeyCode key) {
  pressKey(frame, key);
  releaseKey(frame + 1, key);
}

void ScriptedInput::pressButton(std::uint64_t frame, ControllerButton button) {
  at(frame, ControllerButtonEvent{button, true});
}
void ScriptedInput::releaseButton(std::uint64_t frame, ControllerButton button) {
  at(frame, ControllerButtonEvent{button, false});
}
void ScriptedInput::tapButton(std::uint64_t frame, ControllerButton button) {
  pressButton(frame, button);
  releaseButton(frame + 1, button);
}

void ScriptedInput::movePointer(std::uint64_t frame, Point position) {
  at(frame, PointerMoveEvent{position});
}

void ScriptedInput::click(std::uint64_t frame, Point position, int button) {
  at(frame, PointerButtonEvent{button, true, position});
  at(frame + 1, PointerButtonEvent{button, false, position});
}

void ScriptedInput::typeText(std::uint64_t frame, std::string text) {
  at(frame, TextInputEvent{std::move(text)});
}

void ScriptedInput::pollFrame(Input& input) {
  input.beginFrame();
  const auto [first, last] = events.equal_range(nextFrame);
  for (auto it = first; it != last; ++it) input.apply(it->second);
  ++nextFrame;
}

}  // namespace dojo::platform
