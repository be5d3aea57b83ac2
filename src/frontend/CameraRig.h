// The battle's cameras (follow, wide, close, ... as the scene data lists them): the digit keys
// 1 to 8, checked in that order, switch to camera 0 to 7 when there is one, deactivating the
// others. A digit the player bound to a fight action stays the action's. Main thread.
#pragma once

#include <functional>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Input;
class Object;
}  // namespace dojo::platform

namespace dojo::frontend {

class BattleCamera;

class CameraRig : public platform::Component {
 public:
  explicit CameraRig(const platform::Input* input) : input_(input) {}

  // Each object carries a BattleCamera; the first is active at the start.
  std::vector<platform::Object*> cameras;
  // Whether a key belongs to a fight action; unset: none does.
  std::function<bool(platform::KeyCode)> boundToAction;
  // Told the newly active camera after every switch.
  std::function<void(const BattleCamera*)> onSwitch;

  std::size_t activeIndex() const { return active_; }
  const BattleCamera* activeCamera() const;
  // Index below the number of cameras: that camera alone active; otherwise nothing happens.
  void activate(std::size_t index);

 protected:
  void update() override;

 private:
  const platform::Input* input_;
  std::size_t active_ = 0;
};

}  // namespace dojo::frontend
