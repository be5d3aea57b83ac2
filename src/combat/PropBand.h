// A band of props along x that stays filled around the fighter: three props laid out at the
// start, and as the fighter slides one period further a new prop is placed at the far end of
// the band and the one at the near end goes. The band keeps its net shifts equal to
// trunc(fighter x / period), however far the fighter went in one frame. Logic over records;
// the scenery owns the bands.
#pragma once

#include <string>
#include <vector>

#include "combat/BandEdge.h"
#include "combat/FloatRange.h"
#include "combat/Prop.h"
#include "combat/PropTemplate.h"

namespace dojo::platform {
class Random;
}

namespace dojo::combat {

struct PropBandSettings {
  float period = 1000;  // above 0
  FloatRange startX, propY, propZ, gap;
  FloatRange turnX, turnY, turnZ;  // degrees added to each prop's Euler angles
  std::vector<int> templates;      // indices into the scenery's templates, at least one
};

class PropBand {
 public:
  explicit PropBand(PropBandSettings settings) : settings_(std::move(settings)) {}

  const PropBandSettings& settings() const { return settings_; }
  const std::vector<Prop>& props() const { return props_; }
  std::vector<Prop>& props() { return props_; }
  const std::string& lastName() const { return lastName_; }
  BandEdge edgeState() const { return edgeState_; }
  // Right shifts minus left shifts since the band was built or reset.
  int shifts() const { return shifts_; }
  float minX() const;
  float maxX() const;

  // Three props: at x0, x0 + gap and x0 - gap.
  void build(const std::vector<PropTemplate>& templates, platform::Random& random);
  // Around a new x0; every prop's oscillators restart. The fighter is back at the start.
  void reset(platform::Random& random);
  // One frame with the fighter at x; a non-number is ignored.
  void keepFilled(float x, const std::vector<PropTemplate>& templates, platform::Random& random);

 private:
  int pickTemplate(const std::string& avoid, const std::vector<PropTemplate>& templates,
                   platform::Random& random) const;
  Prop place(int templateIndex, const std::vector<PropTemplate>& templates, float x,
             platform::Random& random);
  static constexpr int maxShiftsPerFrame = 64;
  bool shift(int direction, const std::vector<PropTemplate>& templates, platform::Random& random);

  PropBandSettings settings_;
  std::vector<Prop> props_;
  std::string lastName_;
  BandEdge edgeState_ = BandEdge::Centered;
  int shifts_ = 0;
};

}  // namespace dojo::combat
