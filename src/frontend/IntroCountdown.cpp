#include "frontend/IntroCountdown.h"

#include <algorithm>
#include <string>

#include "platform/drawing/Animator.h"
#include "platform/objects/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

void IntroCountdown::startDancers(float bpm) {
  if (dancersStarted_) return;
  dancersStarted_ = true;
  for (const Dancer& dancer : dancers) {
    if (!dancer.animator) continue;
    if (dancer.referenceBpm > 0) dancer.animator->setSpeed(bpm / dancer.referenceBpm);
    dancer.animator->setInteger("enableTrigger", 1);
  }
  if (panel) startSequence(fadePanel());
}

platform::Sequence IntroCountdown::fadePanel() {
  const double begin = time().time();
  for (;;) {
    const double elapsed = time().time() - begin;
    panel->alpha = static_cast<float>(1.0 - std::clamp(elapsed / panelFadeSeconds, 0.0, 1.0));
    if (elapsed >= panelFadeSeconds) break;
    co_await platform::nextFrame();
  }
}

void IntroCountdown::resetCountdown() {
  count_ = countFrom;
  if (counter) counter->hide();
}

void IntroCountdown::tickCountdown() {
  count_ = std::max(0, count_ - 1);
  if (counter) counter->text = count_ > 0 ? std::to_string(count_) : std::string();
}

void IntroCountdown::showCountdown() {
  if (counter) counter->show();
}

}  // namespace dojo::frontend
