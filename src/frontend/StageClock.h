// The seconds a stage has run on the song's clock (the level director's song time, else the
// given fallback), so the same run shows the same sky and weather; a restart takes it back.
// Plain value, main thread.
#pragma once

#include <cmath>

#include "session/LevelDirector.h"

namespace dojo::frontend {

struct StageClock {
  float seconds = 0;

  // Moves to the song's time now; returns the step forward (0 when it stands, goes back or is
  // not a number; a time that is not a number leaves the clock where it was).
  float advance(float fallback) {
    const session::LevelDirector* director = session::LevelDirector::instance();
    const float now = director != nullptr ? director->songTime : fallback;
    const float step = std::isfinite(now) && now > seconds ? now - seconds : 0.0f;
    if (std::isfinite(now)) seconds = now;
    return step;
  }
};

}  // namespace dojo::frontend
