#include "frontend/ScreenDistortion.h"

#include "platform/audio/AudioSource.h"
#include "platform/drawing/Animator.h"
#include "platform/objects/Time.h"

namespace dojo::frontend {

void ScreenDistortion::playGlitch() {
  if (glitchSound) glitchSound->play();
  if (animator) animator->play(glitchState);
  flash_.trigger(glitchSeconds);
}

void ScreenDistortion::lateUpdate() {
  // Unscaled: the glitch plays over screen transitions, which may run with time stopped.
  flash_.update(static_cast<float>(time().unscaledDeltaTime()));
  if (!effects) return;
  effects->distortion = strength;
  effects->scanlines = flash_.strength();
  effects->time = static_cast<float>(time().unscaledTime());
}

}  // namespace dojo::frontend
