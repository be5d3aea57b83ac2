/*
 * Holds an index into the speed table and, in each update while a replay's clock runs, writes that
 * speed to the time scale and the music pitch. Changing the speed only moves the index and tells
 * showSpeed; update applies it.
 */
#include "session/ReplaySpeed.h"

#include <cmath>

#include "analysis/RhythmAnalyzer.h"
#include "platform/input/Input.h"
#include "platform/objects/Time.h"
#include "session/LevelDirector.h"

namespace dojo::session {

void ReplaySpeed::setSpeed(float speed) {
  std::size_t nearest = 0;
  for (std::size_t i = 1; i < speeds.size(); ++i) {
    // The strict comparison leaves a tie with the slower speed: 0.75 gives 0.5.
    if (std::abs(speeds[i] - speed) < std::abs(speeds[nearest] - speed)) nearest = i;
  }
  index_ = nearest;
  changed();
}

void ReplaySpeed::slower() {
  if (index_ > 0) --index_;
  changed();
}

void ReplaySpeed::faster() {
  if (index_ + 1 < speeds.size()) ++index_;
  changed();
}

void ReplaySpeed::changed() {
  if (showSpeed) showSpeed(speed());
}

void ReplaySpeed::start() { changed(); }

void ReplaySpeed::update() {
  // Keys are read before the checks below, so a speed chosen during a pause takes effect once the
  // clock runs again.
  if (input_ != nullptr) {
    if (input_->keyDown(platform::KeyCode::LeftArrow)) slower();
    if (input_->keyDown(platform::KeyCode::RightArrow)) faster();
  }
  LevelDirector* director = LevelDirector::instance();
  if (director == nullptr || !director->setup.isReplay || !director->timerRunning || director->paused ||
      director->resultsShown)
    return;
  // A time-scale pause holds at 0 until it is let go.
  if (time().timeScale() == 0) return;
  time().setTimeScale(speed());
  if (director->analyzer != nullptr) director->analyzer->setPitch(speed());
}

}  // namespace dojo::session
