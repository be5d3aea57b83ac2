// Full-screen effects applied to the finished picture: a wavy distortion and a short scanline
// flash. Game components set the values each frame; the renderer applies them.
#pragma once

namespace dojo::platform {

struct ScreenEffects {
  // 0..1; at 0 the picture is copied unchanged.
  float distortion = 0;
  // 0..1 strength of the scanline flash (see ScanlineFlash).
  float scanlines = 0;
  // Seconds that move the distortion's waves; take it from the unscaled clock.
  float time = 0;
};

// A flash that starts at full strength and fades out over its duration.
class ScanlineFlash {
 public:
  void trigger(float duration = 0.3f);
  void update(float dt);
  // 1 right after trigger(), 0 once the duration has passed.
  float strength() const;

 private:
  float duration_ = 0;
  float remaining_ = 0;
};

}  // namespace dojo::platform
