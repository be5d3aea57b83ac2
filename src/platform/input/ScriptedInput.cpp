/*
 * Keeps two queues keyed by frame number: finished events, and steps that must look at state on
 * the frame they run. The scheduling calls only add to these queues; pollFrame plays the entries
 * of the current frame, events first, then moves on by one. A step may apply events at once or
 * queue more for a later frame. An entry added for a frame already polled is not played.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/input/Input.h"

namespace dojo::platform {

// multimap places an equal key after those already there, which is what keeps the events of one
// frame in the order they were added.
void ScriptedInput::at(std::uint64_t frame, InputEvent event) { events.emplace(frame, std::move(event)); }

void ScriptedInput::pressKey(std::uint64_t frame, KeyCode key) { at(frame, KeyEvent{key, true}); }
void ScriptedInput::releaseKey(std::uint64_t frame, KeyCode key) { at(frame, KeyEvent{key, false}); }
// Taps of one key on frames 5 and 6, added in that order, put the first release before the second
// press on frame 6.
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

void ScriptedInput::later(std::uint64_t frame, std::function<void(Input&)> step) {
  steps.emplace(frame, std::move(step));
}

void ScriptedInput::clickNamed(std::uint64_t frame, std::string name) {
  // The lookup waits for the frame itself, since the element's place may not be known when the
  // click is queued. The closure holds `this`, so the object must stay where it is while steps are
  // queued.
  later(frame, [this, frame, name = std::move(name)](Input& input) {
    const std::optional<Point> at = locate ? locate(name) : std::nullopt;
    if (!at) {
      // Only the first missing name is kept; later misses still ask to quit.
      if (missing_.empty()) missing_ = name;
      input.apply(QuitEvent{});
      return;
    }
    input.apply(PointerMoveEvent{*at});
    input.apply(PointerButtonEvent{0, true, *at});
    // The local `at` hides the method, hence `this->`. The release goes to the next frame, which
    // has not been polled yet.
    this->at(frame + 1, PointerButtonEvent{0, false, *at});
  });
}

void ScriptedInput::connectController(std::uint64_t frame, std::string name) {
  // Runs as a step because the event carries the full list, which depends on what was connected by
  // that frame, not on the order of the calls.
  later(frame, [this, name = std::move(name)](Input& input) {
    controllers_.push_back(name);
    input.apply(ControllersChangedEvent{controllers_});
  });
}

void ScriptedInput::removeController(std::uint64_t frame) {
  later(frame, [this](Input& input) {
    // With nothing connected, the empty list is still reported.
    if (!controllers_.empty()) controllers_.pop_back();
    input.apply(ControllersChangedEvent{controllers_});
  });
}

void ScriptedInput::pollFrame(Input& input) {
  input.beginFrame();
  const auto [first, last] = events.equal_range(nextFrame);
  for (auto it = first; it != last; ++it) input.apply(it->second);
  const auto [from, to] = steps.equal_range(nextFrame);
  for (auto it = from; it != to; ++it) it->second(input);
  // Played entries stay in the maps; finished() looks only from this frame number onwards.
  ++nextFrame;
}

}  // namespace dojo::platform
