// Ghosts along the fighter's slide: from where the slide ends back towards where it began, one
// ghost every duration / count seconds (count = ceil(distance / spacing)), each fading out over
// the last 40 % of its own fade time. A slide of no distance leaves no ghosts.
#pragma once

#include <vector>

#include "platform/drawing/Vec2.h"

namespace dojo::frontend {

struct AfterimageLook {
  float spacing = 40;     // world units between ghosts
  float duration = 0.2f;  // seconds over which the ghosts are placed
  float strength = 0.6f;  // the first ghost's alpha
  float lifetime = 0.3f;  // seconds kept after the last ghost
};

struct Ghost {
  platform::Vec2 position;  // world
  bool flipped = false;     // a right-facing trail's ghost is mirrored
  float startAlpha = 0;
  float fadeTime = 0;
  float age = 0;
  float alpha() const;
};

class AfterimageTrail {
 public:
  explicit AfterimageTrail(AfterimageLook look = {}) : look_(look) {}

  // A slide that ended at `end` after `distance` units, towards the left when isLeft.
  void start(platform::Vec2 end, bool isLeft, float distance);
  void advance(float dt);

  int count() const { return count_; }
  // Placing ghosts or waiting out its lifetime.
  bool running() const { return running_; }
  const std::vector<Ghost>& ghosts() const { return ghosts_; }

 private:
  void place();

  AfterimageLook look_;
  platform::Vec2 end_;
  bool isLeft_ = true;
  int count_ = 0;
  int index_ = 0;
  float clock_ = 0;
  float afterLast_ = 0;
  bool running_ = false;
  std::vector<Ghost> ghosts_;
};

}  // namespace dojo::frontend
