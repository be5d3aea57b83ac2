// Where a frame's input comes from: the SDL event queue or a headless script.
#pragma once

namespace dojo::platform {

class Input;

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Starts the frame on `input` and applies everything that happened since the last call.
  virtual void pollFrame(Input& input) = 0;
};

}  // namespace dojo::platform
