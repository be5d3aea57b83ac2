/*
 * Follows the level director once per frame and turns its pause state into counter text, dancer
 * motion and panel visibility. lateUpdate() hands the current director to show(), which compares
 * the new state with the one kept from the frame before. The dancers start when counting begins,
 * and the fade starts when it ends. Without a director nothing changes, so the panel keeps its
 * last look.
 */
#include "frontend/IntroCountdown.h"

#include <algorithm>
#include <string>

#include "platform/drawing/Animator.h"
#include "platform/objects/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {

int IntroCountdown::countInValue(int pauseBeats, int ticks) {
  // With a pause of 8 beats, 3 ticks leave 5 and give 0, 5 ticks leave 3 and give 3, and 8 ticks
  // give 0.
  const int left = pauseBeats - ticks;
  return left >= 1 && left <= countFrom ? left : 0;
}

void IntroCountdown::startDancers(float bpm) {
  for (const Dancer& dancer : dancers) {
    if (dancer.animator == nullptr) continue;
    // A clip made for 100 bpm runs at 1.2 in a level of 120 bpm; without a reference tempo the
    // speed is left alone.
    if (dancer.referenceBpm > 0) dancer.animator->setSpeed(bpm / dancer.referenceBpm);
    // From the clip's start on the pause's first beat, so the dancers' steps fall on the beats.
    dancer.animator->play(dancer.animator->currentState());
  }
}

void IntroCountdown::show(const session::LevelDirector& director, float deltaTime) {
  const bool counting = director.timerRunning && director.introRunning;
  if (counting && !counting_) {
    startDancers(director.bpm);
    fadeLeft_ = 0;
  }
  // Only the change from counting to not counting arms the fade, so it must be tested before
  // counting_ is overwritten.
  if (!counting && counting_) fadeLeft_ = panelFadeSeconds;
  counting_ = counting;

  const int pauseBeats = director.startPauseLength();
  count_ = counting ? countInValue(pauseBeats, director.startPauseTicks) : 0;
  if (counter != nullptr) {
    // The last tick of the pause comes a moment before the fight's first beat: "go" from there.
    const bool over = !counting || director.startPauseTicks >= pauseBeats;
    if (count_ > 0) {
      counter->text = std::to_string(count_);
    } else if (over && (counting || fadeLeft_ > 0)) {
      counter->text = goText;
    } else if (counting) {
      // More than countFrom beats are left: the panel is up, but the counter stays blank.
      counter->text.clear();
    }
  }
  // The animators advance only through this call, so a paused game freezes the dancers.
  if (!director.paused) {
    for (const Dancer& dancer : dancers) {
      if (dancer.animator != nullptr) dancer.animator->update(deltaTime);
    }
  }
  if (panel == nullptr) return;
  if (counting) {
    panel->visible = true;
    panel->alpha = 1;
  } else if (fadeLeft_ > 0) {
    fadeLeft_ = std::max(0.0, fadeLeft_ - deltaTime);
    // With 0.3 s of 0.6 left the alpha is 0.5.
    panel->alpha = static_cast<float>(fadeLeft_ / panelFadeSeconds);
    panel->visible = fadeLeft_ > 0;
  } else {
    panel->visible = false;
  }
}

void IntroCountdown::lateUpdate() {
  if (const session::LevelDirector* director = session::LevelDirector::instance())
    show(*director, static_cast<float>(time().deltaTime()));
}

}  // namespace dojo::frontend
