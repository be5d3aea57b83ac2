// What the fighter's moments say over its head: the new multiplier and each pick-up rise as
// floating texts, "Stunned" blinks while it is stunned, and ghosts trail along its slides. Reads
// the director and the fighter every frame; drawn in the world through the battle's camera.
#pragma once

#include "frontend/AfterimageTrail.h"
#include "frontend/BlinkText.h"
#include "frontend/DrawableComponent.h"
#include "frontend/FighterCalloutsLayout.h"

namespace dojo::platform {
class Camera;
}

namespace dojo::frontend {

class FighterCallouts : public DrawableComponent {
 public:
  FighterCallouts(FighterCalloutsLayout layout, const platform::Camera& camera);

  const AfterimageTrail& trail() const { return trail_; }
  const BlinkText& stunned() const { return stunned_; }
  // Floating texts made so far.
  int calloutsMade() const { return made_; }

  void draw(platform::DrawList& list) const override;

 protected:
  void update() override;

 private:
  void callout(const std::string& format, int n, const FloatingTextLook& look);

  FighterCalloutsLayout layout_;
  const platform::Camera& camera_;
  AfterimageTrail trail_;
  BlinkText stunned_;
  bool seen_ = false;
  int multiplier_ = 1;
  int health_ = 0;
  int charges_ = 0;
  int damageTaken_ = 0;
  int weapon_ = 0;
  bool sliding_ = false;
  int made_ = 0;
  float x_ = 0;
};

}  // namespace dojo::frontend
