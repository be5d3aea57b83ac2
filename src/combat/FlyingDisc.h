// A thrown disc: flies from the fighter towards its side at the enemies' tempo-scaled speed
// and hits the front enemy of that side wherever it stands (the strike range does not
// matter), or ends far off stage. It holds still while the level is paused. Main thread.
#pragma once

#include <memory>
#include <optional>

#include "platform/drawing/Animator.h"
#include "platform/objects/Component.h"
#include "platform/objects/Template.h"

namespace dojo::platform {
class AudioSource;
class Object;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::combat {

// What throwing needs from the scene: the disc's template and the container discs fly in.
struct DiscLauncher {
  platform::Template discTemplate;
  platform::Object* container = nullptr;
};

class FlyingDisc : public platform::Component {
 public:
  static constexpr float stageEnd = 2000;  // offset beyond which a disc has missed everything
  static constexpr float endSeconds = 0.5f;

  // Configuration (the template's).
  std::optional<platform::Animator> animator;
  platform::AudioSource* audio = nullptr;
  std::shared_ptr<const platform::AudioClip> hitSound;

  // State.
  bool isLeft = true;
  float speed = 0;
  bool ended = false;

 protected:
  void update() override;

 private:
  void end();
  platform::Sequence vanish();
};

// Makes a disc at the fighter's x flying to the given side at speed (before the tempo scale).
// Nothing when the launcher has no container.
void throwDisc(const DiscLauncher& launcher, bool isLeft, float speed);

}  // namespace dojo::combat
