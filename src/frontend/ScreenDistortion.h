// The full-screen distortion of the game scene (the fighter's death winds the picture down
// with it) and the scanline glitch of screen transitions; writes the engine's screen effects
// each frame. Main thread.
#pragma once

#include "platform/drawing/ScreenEffects.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Animator;
class AudioSource;
}  // namespace dojo::platform

namespace dojo::frontend {

class ScreenDistortion : public platform::Component {
 public:
  static constexpr const char* glitchState = "ScanlineAnimation";

  // 0: the picture is shown unchanged.
  float strength = 0;

  platform::ScreenEffects* effects = nullptr;  // what the renderer applies
  platform::AudioSource* glitchSound = nullptr;
  platform::Animator* animator = nullptr;
  float glitchSeconds = 0.3f;

  void playGlitch();

 protected:
  void lateUpdate() override;

 private:
  platform::ScanlineFlash flash_;
};

}  // namespace dojo::frontend
