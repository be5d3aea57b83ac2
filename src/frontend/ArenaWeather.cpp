/*
 * Sets the effect levels afresh on each call, while the flash and the wait for the next strike
 * carry over between calls.
 */
#include "frontend/ArenaWeather.h"

#include <algorithm>
#include <cmath>

namespace dojo::frontend {

void ArenaWeather::apply(combat::CameraEffect effect, float dt, bool flashes,
                         platform::ScreenEffects& effects) {
  using combat::CameraEffect;
  // A negative or non-finite step counts as zero, or it would spoil the flash and the countdown
  // for later frames.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  effects.rain = effect == CameraEffect::Rain ? 0.7f : effect == CameraEffect::Storm ? 1.0f : 0.0f;
  effects.embers = effect == CameraEffect::Embers ? 0.8f : 0.0f;
  effects.mist = effect == CameraEffect::Mist ? 0.8f : effect == CameraEffect::Storm ? 0.3f : 0.0f;
  effects.vignette = effect == CameraEffect::None ? 0.0f : effect == CameraEffect::Vignette ? 0.8f : 0.45f;
  // A full flash fades out in a quarter of a second, even when the storm has ended.
  flash_ = std::max(0.0f, flash_ - dt * 4);
  if (effect == CameraEffect::Storm) {
    untilStrike_ -= dt;
    if (untilStrike_ <= 0) {
      flash_ = 1;
      untilStrike_ = random_.range(2.5f, 7.0f);
    }
  }
  // The strike flickers twice as it fades.
  effects.lightning = flashes ? flash_ * (0.6f + 0.4f * std::fabs(std::sin(flash_ * 18))) : 0.0f;
}

}  // namespace dojo::frontend
