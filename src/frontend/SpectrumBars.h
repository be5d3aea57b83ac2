// A bar visualizer of the music that plays: a row, ring, tilted ring or sphere of bars whose
// heights follow the live spectrum of one audio source (or of everything heard), with colour
// cycling, particle bursts on loud bass and an orbiting camera. Reads the spectrum in its late
// update, after all other updates; drawn through its own look-at camera.
#pragma once

#include <span>
#include <vector>

#include "frontend/BarTint.h"
#include "frontend/DrawableComponent.h"
#include "frontend/SoundBar.h"
#include "frontend/SpectrumBarsSettings.h"
#include "platform/drawing/LookAtProjection.h"
#include "platform/drawing/ParticleBurst.h"

namespace dojo::platform {
class AudioSource;
class Mixer;
}  // namespace dojo::platform

namespace dojo::frontend {

class SpectrumBars : public DrawableComponent {
 public:
  static constexpr int bassBins = 40;

  // `mixer` answers for everything heard, `source` is the one source read otherwise; either
  // may be null. The bars are built at once.
  SpectrumBars(SpectrumBarsSettings settings, platform::Mixer* mixer, platform::AudioSource* source,
               float viewportWidth, float viewportHeight);

  SpectrumBarsSettings settings;
  // What the bars are seen through; placed by the layouts while settings.controlCamera is on,
  // left as the scene set it otherwise.
  platform::LookAtProjection camera;
  BarTint tint;

  void rebuild();
  void applyLayout();
  void nextLayout(bool next);
  void updateSampleCount();
  void applyCameraDistance();
  void measureBass();
  void nextColor();
  void blendColor();  // by the frame being advanced

  // One frame after the spectrum was read: colours, bass, heights, particles, camera. The two
  // channels may be shorter than sampleCount() (what lies past them reads 0).
  void advance(float dt, std::span<const float> left, std::span<const float> right);

  const std::vector<SoundBar>& bars() const { return bars_; }
  int barCount() const { return barCount_; }
  int halfCount() const { return halfCount_; }
  int layoutNumber() const { return layoutNumber_; }
  int sampleCount() const { return sampleCount_; }
  float bassLevel() const { return bassLevel_; }
  int bassHits() const { return bassHits_; }
  std::size_t particleCount() const { return particles_.aliveCount(); }
  platform::Color currentColor() const;
  // The bar drawn under a screen point (nearest within a few pixels of its body), or −1.
  int barAt(platform::Vec2 screen) const;

  // Off: the frame's collection skips it and an owner draws it in place with drawBars (the
  // battle's stage puts it behind its props).
  bool drawsItself = true;
  void drawBars(platform::DrawList& list) const;
  void draw(platform::DrawList& list) const override;

 protected:
  void lateUpdate() override;

 private:
  struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
  };
  float bin(std::span<const float> values, int index);
  void placeCamera();
  void moveCamera(float dt);
  void applyColor(platform::Color body);
  void emitBar(const SoundBar& bar);
  const BarTemplate* chosenTemplate() const;

  platform::Mixer* mixer_;
  platform::AudioSource* source_;
  std::vector<SoundBar> bars_;
  int barCount_ = 0;
  int halfCount_ = 0;
  int layoutNumber_ = 1;
  int previousLayoutNumber_ = 1;
  int sampleCount_ = 2048;
  float bassLevel_ = 0;
  bool bassHit_ = false;
  float bassTimer_ = 0;
  int bassHits_ = 0;
  float particleTimer_ = 0;
  float frameSeconds_ = 0;  // of the frame being advanced
  int colorIndex_ = 0;
  Rgba current_;
  float colorTimer_ = 0;
  bool gradientApplied_ = false;
  platform::Color burstColor_;
  bool warnedPastEnd_ = false;
  platform::ParticleBurst particles_;
  std::vector<float> left_, right_;
};

}  // namespace dojo::frontend
