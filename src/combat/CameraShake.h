// Shakes the camera rig's pivot for a moment when the fighter lands a hard strike: random
// tilts around the rig's resting pose that fade out frame by frame. Main thread.
#pragma once

#include "platform/objects/Component.h"
#include "platform/objects/Vec3.h"

namespace dojo::platform {
class Object;
}

namespace dojo::combat {

class CameraShake : public platform::Component {
 public:
  // Configuration (the scene's).
  bool shakeOnStart = false;
  platform::Object* pivot = nullptr;
  float defaultAmount = 0;  // degrees
  float defaultDuration = 0;
  bool smooth = false;
  float smoothness = 5;

  // State.
  platform::Vec3 restingRotation;
  bool shaking = false;
  float amount = 0;
  float remaining = 0;
  float startRemaining = 0;
  float level = 0;

  // A running shake takes the new amount from its next frame on; it is not restarted.
  void shake(float amount, float duration);

 protected:
  void start() override;

 private:
  platform::Sequence shakeSequence();
};

}  // namespace dojo::combat
