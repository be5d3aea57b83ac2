/*
 * Leaves fading ghosts along a slide. start fixes their number and resets the clocks, then advance
 * ages the living ghosts, drops the expired and calls place for those now due. Ghosts of an
 * earlier trail live on through a new start.
 */
#include "frontend/AfterimageTrail.h"

#include <algorithm>
#include <cmath>

namespace dojo::frontend {

namespace {

float clamp01(float t) { return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f; }

}  // namespace

float Ghost::alpha() const {
  const float fade = 0.4f * fadeTime;
  // Full strength until the last 40% of the life: with fadeTime 1, alpha is halved at age 0.8.
  if (!(fade > 0)) return 0;
  return startAlpha * (1 - clamp01((age - (fadeTime - fade)) / fade));
}

void AfterimageTrail::start(platform::Vec2 end, bool isLeft, float distance) {
  end_ = end;
  isLeft_ = isLeft;
  index_ = 0;
  clock_ = 0;
  afterLast_ = 0;
  // A distance of 95 at spacing 30 gives 4 ghosts.
  const float steps =
      look_.spacing > 0 && std::isfinite(distance) ? std::ceil(std::abs(distance) / look_.spacing) : 0;
  count_ = static_cast<int>(std::min(steps, 1000.0f));
  // Nothing to trail (a strike without a slide): dividing the duration by no ghosts would not end.
  running_ = count_ > 0;
}

void AfterimageTrail::place() {
  const float n = static_cast<float>(count_);
  const float i = static_cast<float>(index_);
  const float step = look_.duration / n;
  Ghost ghost;
  // Behind a left slide lies +x.
  ghost.position = {end_.x + look_.spacing * (i + 1) * (isLeft_ ? 1.0f : -1.0f), end_.y};
  ghost.flipped = !isLeft_;
  // Later ghosts live shorter and start fainter: with 4 over 0.4 seconds, index 2 lasts 0.25 at
  // 35% strength.
  ghost.fadeTime = look_.duration + (step - look_.duration) * clamp01(i / n);
  ghost.startAlpha = look_.strength * (1 - clamp01(i * 1.3f / n));
  ghosts_.push_back(ghost);
  ++index_;
}

void AfterimageTrail::advance(float dt) {
  if (!std::isfinite(dt) || dt <= 0) return;
  // Ageing comes before placing, so new ghosts start at age 0.
  for (Ghost& ghost : ghosts_) ghost.age += dt;
  std::erase_if(ghosts_, [](const Ghost& g) { return g.age >= g.fadeTime; });
  if (!running_) return;
  if (index_ < count_) {
    clock_ += dt;
    const float step = look_.duration / static_cast<float>(count_);
    while (index_ < count_ && clock_ >= step * static_cast<float>(index_)) place();
    return;
  }
  afterLast_ += dt;
  if (afterLast_ >= look_.lifetime) running_ = false;
}

}  // namespace dojo::frontend
