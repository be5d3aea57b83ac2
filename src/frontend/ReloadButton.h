// Reloads the first loaded scene when the "ResetObject" button is pressed (F5): a quick way to
// start a screen afresh while trying things out.
#pragma once

#include <functional>

#include "platform/input/KeyCode.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

class ReloadButton : public platform::Component {
 public:
  static constexpr platform::KeyCode resetObject = platform::KeyCode::F5;

  explicit ReloadButton(const platform::Input& input) : input_(input) {}

 protected:
  void update() override;

 private:
  const platform::Input& input_;
};

}  // namespace dojo::frontend
