// Full-screen effects applied to the finished picture: a wavy distortion, a short scanline
// flash, and the weather an arena lays over it (rain, embers, mist, lightning, a vignette).
// Game components set the values each frame; the renderer applies them.
#pragma once

namespace dojo::platform {

struct DrawList;

struct ScreenEffects {
  // 0..1; at 0 the picture is copied unchanged.
  float distortion = 0;
  // 0..1 strength of the scanline flash (see ScanlineFlash).
  float scanlines = 0;
  // Seconds that move the distortion's waves; take it from the unscaled clock.
  float time = 0;
  // 0..1 each: how much rain falls, how many embers rise, how thick the mist drifts, how bright
  // the lightning flashes now, how dark the picture's edges are.
  float rain = 0;
  float embers = 0;
  float mist = 0;
  float lightning = 0;
  float vignette = 0;
};

// The weather of the effects as polygons over a picture of width × height, moved by `time`; the
// same values draw the same commands. Values outside 0..1 are clamped, non-numbers count as 0.
void drawWeather(const ScreenEffects& effects, float width, float height, DrawList& list);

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
