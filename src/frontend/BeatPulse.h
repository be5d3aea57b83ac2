// The sandbox's moving beat pulse: a disc that swells on every beat and a marker that sweeps
// along a four-beat bar, lighting each beat's tick as it passes. Shows that frames, time and
// drawing run in step.
#pragma once

#include "frontend/DrawableComponent.h"
#include "frontend/MenuTheme.h"
#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct BeatPulseLayout {
  float bpm = 120;
  float centreY = 300;  // of the disc
  float radius = 60;
  float swell = 0.35f;  // extra radius on the beat, as a fraction of radius
  float barY = 470;
  float barWidth = 640;
};

class BeatPulse : public DrawableComponent {
 public:
  static constexpr int beatsPerBar = 4;

  BeatPulse(platform::Rect screen, const MenuTheme& theme, BeatPulseLayout layout);

  // Beats since the scene started (fractional).
  double beats() const { return beats_; }

  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  platform::Rect screen_;
  MenuTheme theme_;
  BeatPulseLayout layout_;
  double beats_ = 0;
};

}  // namespace dojo::frontend
