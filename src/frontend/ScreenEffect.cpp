/*
 * Steps an arena's weather by song time or unscaled frame time and keeps the result in effects_,
 * which drawOver paints, so a picture shows the state of the last update.
 */
#include "frontend/ScreenEffect.h"

#include "platform/objects/Time.h"

namespace dojo::frontend {

ScreenEffect::ScreenEffect(combat::CameraEffect effect, float width, float height, std::uint64_t seed)
    : effect(effect), width_(width), height_(height), weather_(seed) {}

void ScreenEffect::update() {
  float step = 0;
  if (onSongClock) {
    step = songClock_.advance(static_cast<float>(time().unscaledTime()));
    effects_.time = songClock_.seconds;
  } else {
    step = static_cast<float>(time().unscaledDeltaTime());
    // Summed as a double so that small frame steps still count after a long run; effects_ gets a
    // float copy.
    ownClock_ += step;
    effects_.time = static_cast<float>(ownClock_);
  }
  weather_.apply(effect, step, flashes, effects_);
}

void ScreenEffect::drawOver(platform::DrawList& list) const {
  platform::drawWeather(effects_, width_, height_, list);
}

void ScreenEffect::draw(platform::DrawList& list) const {
  if (drawsItself) drawOver(list);
}

}  // namespace dojo::frontend
