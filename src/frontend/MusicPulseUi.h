// Moves interface images with the level director's beat pulse, every frame: alpha, fill (with
// the alpha breathing 0.8 … 1), a uniform scale about the image's centre, or its x position.
#pragma once

#include <vector>

#include "frontend/PulseTarget.h"
#include "platform/drawing/DrawList.h"
#include "platform/objects/Component.h"

namespace dojo::session {
class LevelDirector;
}

namespace dojo::frontend {

class MusicPulseUi : public platform::Component {
 public:
  std::vector<PulseTarget> alphaTargets;
  std::vector<PulseTarget> fillTargets;
  std::vector<PulseTarget> scaleTargets;
  std::vector<PulseTarget> positionTargets;
  // Whose pulse is followed; null: the scene's level director, if any (none rests at 0).
  const session::LevelDirector* director = nullptr;

  // Puts every target where pulse t (clamped to 0 … 1; a non-number counts as 0) puts it.
  void show(float pulse);

 protected:
  void update() override;

 private:
  struct Rest {
    const platform::Image* image;
    platform::Rect rect;
  };
  platform::Rect restOf(const platform::Image& image);
  std::vector<Rest> rests_;  // scale targets' rectangles at scale 1
};

}  // namespace dojo::frontend
