// The frame's input state that game code and interface controls query: keys (held, down and
// up this frame), axes, controllers, pointer and touches. Fed once per frame by an
// InputSource (SDL or scripted) before anything reads it. Main thread only.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"

namespace dojo::platform {

struct TouchPoint {
  std::int64_t id = 0;
  Point position;
  bool began = false;  // touched down this frame
  bool ended = false;  // lifted this frame; dropped from the list at the next frame
};

class Input {
 public:
  // Stick travel below this is ignored; the rest is rescaled to reach ±1 at the edge.
  float stickDeadZone = 0.19f;
  // A trigger counts as pressed beyond this travel.
  float triggerThreshold = 0.5f;

  // Starts a frame: forgets this frame's edges, text and wheel; held state carries over.
  void beginFrame();
  void apply(const InputEvent& event);

  bool key(KeyCode code) const;  // held
  bool keyDown(KeyCode code) const;
  bool keyUp(KeyCode code) const;
  bool anyKeyDown() const;

  bool button(ControllerButton b) const;
  bool buttonDown(ControllerButton b) const;
  bool buttonUp(ControllerButton b) const;
  float controllerAxis(ControllerAxis axis) const;  // raw, without dead zone

  // "Horizontal" (left −1 … right 1) and "Vertical" (down −1 … up 1): arrows, A/D and W/S,
  // d-pad and the left stick past its dead zone, summed and clamped. Other names give 0.
  float axis(std::string_view name) const;

  // Names of the connected controllers, first connected first; empty names are possible.
  const std::vector<std::string>& controllerNames() const { return controllers; }

  Point pointerPosition() const { return pointer; }
  bool pointerHeld(int button = 0) const;
  bool pointerDown(int button = 0) const;
  bool pointerUp(int button = 0) const;
  const std::vector<TouchPoint>& touches() const { return activeTouches; }
  const std::string& textInput() const { return typed; }
  Point wheel() const { return wheelDelta; }

  // Whether the system pointer is drawn; the SDL source applies it to the window.
  bool pointerVisible() const { return showPointer; }
  void setPointerVisible(bool visible) { showPointer = visible; }

  // Set once the window was closed; stays set.
  bool quitRequested() const { return quit; }

 private:
  void setKey(KeyCode code, bool down);
  void setButton(ControllerButton b, bool down);
  void releaseEverything();
  float stickWithDeadZone(ControllerAxis axis) const;

  std::bitset<keyCodeLimit> held, pressed, released;
  std::bitset<controllerButtonCount> buttonsHeld, buttonsPressed, buttonsReleased;
  std::array<float, controllerAxisCount> axes{};
  std::vector<std::string> controllers;
  Point pointer;
  std::vector<TouchPoint> activeTouches;
  std::string typed;
  Point wheelDelta;
  bool showPointer = true;
  bool quit = false;
};

}  // namespace dojo::platform
