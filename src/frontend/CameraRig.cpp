/*
 * Polls the digit keys and keeps one camera object active, announcing each switch through
 * onSwitch.
 */
#include "frontend/CameraRig.h"

#include "frontend/BattleCamera.h"
#include "platform/input/Input.h"
#include "platform/objects/Object.h"

namespace dojo::frontend {

const BattleCamera* CameraRig::activeCamera() const {
  // Null also when the list is empty or the active slot holds no object.
  if (active_ >= cameras.size() || cameras[active_] == nullptr) return nullptr;
  return cameras[active_]->getComponent<BattleCamera>();
}

void CameraRig::activate(std::size_t index) {
  if (index >= cameras.size()) return;
  for (platform::Object* camera : cameras) {
    if (camera != nullptr) camera->setActive(false);
  }
  if (cameras[index] != nullptr) cameras[index]->setActive(true);
  // Set before the callback, because activeCamera() looks the camera up by this index.
  active_ = index;
  if (onSwitch) onSwitch(activeCamera());
}

void CameraRig::update() {
  if (input_ == nullptr) return;
  for (int digit = 1; digit <= 8; ++digit) {
    // Relies on the digit key codes being consecutive from Alpha0.
    const auto key = static_cast<platform::KeyCode>(static_cast<int>(platform::KeyCode::Alpha0) + digit);
    if (!input_->keyDown(key)) continue;
    if (boundToAction && boundToAction(key)) continue;
    activate(static_cast<std::size_t>(digit - 1));
  }
}

}  // namespace dojo::frontend
