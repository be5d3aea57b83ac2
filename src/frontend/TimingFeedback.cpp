/*
 * Follows a growing record of actions by remembering how many were already seen. observe() turns
 * each new action into a strip mark and a fresh popup, and draw() paints both from that state
 * without changing it. Colours and horizontal places go through verdictColor() and stripX(), so
 * the popup, the marks and the strip's band agree on one layout.
 */
#include "frontend/TimingFeedback.h"

#include <algorithm>
#include <string>

#include "session/TimingVerdict.h"

namespace dojo::frontend {

platform::Color verdictColor(const session::ActionTiming& action, const TimingFeedbackLayout& layout) {
  switch (session::verdictOf(action, layout.texts.offBeatMs)) {
    case session::TimingVerdict::Early:
      return layout.early;
    case session::TimingVerdict::OnBeat:
      return layout.onBeat;
    case session::TimingVerdict::Late:
      return layout.late;
    case session::TimingVerdict::OffBeat:
      break;
  }
  return layout.offBeat;
}

// Zero offset is the strip's middle. With the default strip (x 340, width 600, range 240 ms), +120
// ms gives k = 0.5 and 340 + 300 + 150 = 790. A range of 0 or less puts every offset in the middle
// instead of dividing by it.
float stripX(float offsetMs, const TimingFeedbackLayout& layout) {
  const platform::Rect& r = layout.strip;
  const float k = layout.stripRangeMs > 0 ? std::clamp(offsetMs / layout.stripRangeMs, -1.0f, 1.0f) : 0.0f;
  return r.x + r.w / 2 + k * r.w / 2;
}

void TimingFeedback::observe(const std::vector<session::ActionTiming>& actions, bool paused, float dt,
                             const TimingFeedbackLayout& layout) {
  if (actions.size() < seen_) {  // a restart cleared the record
    seen_ = 0;
    popup_.reset();
    marks_.clear();
  }
  // Of several actions arriving in one call each leaves a mark, but only the last keeps the popup,
  // whose age starts again at 0.
  for (std::size_t i = seen_; i < actions.size(); ++i) {
    marks_.push_back(actions[i]);
    if (marks_.size() > stripMarks) marks_.pop_front();
    popup_ = Popup{actions[i], 0};
  }
  seen_ = actions.size();
  // New actions are taken in even while paused; only the popup's ageing waits.
  if (paused || !popup_) return;
  popup_->age += dt;
  if (popup_->age > layout.popupSeconds) popup_.reset();
}

void TimingFeedback::draw(platform::DrawList& list, const platform::Camera& camera, float fighterX,
                          const TimingFeedbackLayout& layout) const {
  if (popup_) {
    // Share of the popup's life gone, 0 to 1. At 0.8 the alpha below is 0.2 / 0.4 = 0.5; a
    // lifetime of 0 gives 1, which is fully faded.
    const float k =
        layout.popupSeconds > 0 ? std::clamp(popup_->age / layout.popupSeconds, 0.0f, 1.0f) : 1.0f;
    // Rises the whole time and fades over the last 40 % of its life.
    const float alpha = std::clamp((1 - k) / 0.4f, 0.0f, 1.0f);
    const platform::Vec2 at = camera.worldToScreen({fighterX, layout.popupHeight});
    const float y = at.y - layout.popupRise * k;
    const std::string text = session::popupText(popup_->action, layout.texts);
    // A dark copy one pixel down keeps it readable over the bright stage.
    list.add(platform::TextCommand{text, at.x + 1, y + 1, layout.popupSize,
                                   platform::withAlpha({10, 6, 20, 255}, alpha * 0.8f),
                                   platform::TextAlign::Center});
    list.add(platform::TextCommand{text, at.x, y, layout.popupSize,
                                   platform::withAlpha(verdictColor(popup_->action, layout), alpha),
                                   platform::TextAlign::Center});
  }
  drawStrip(list, layout);
}

void TimingFeedback::drawStrip(platform::DrawList& list, const TimingFeedbackLayout& layout) const {
  const platform::Rect& r = layout.strip;
  list.add(platform::FillRectCommand{r, layout.stripBack});
  const float bandLeft = stripX(-layout.texts.offBeatMs, layout);
  const float bandRight = stripX(layout.texts.offBeatMs, layout);
  list.add(platform::FillRectCommand{{bandLeft, r.y, bandRight - bandLeft, r.h}, layout.stripBand});
  list.add(platform::FillRectCommand{{r.x + r.w / 2 - 1, r.y - 2, 2, r.h + 4}, layout.mutedText});
  const float label = r.h + 4;
  list.add(platform::TextCommand{layout.earlySide, r.x - 6, r.y + (r.h - label) / 2, label, layout.mutedText,
                                 platform::TextAlign::Right});
  list.add(platform::TextCommand{layout.lateSide, r.x + r.w + 6, r.y + (r.h - label) / 2, label,
                                 layout.mutedText, platform::TextAlign::Left});
  // Older marks fade; the newest stands out above and below the strip.
  for (std::size_t i = 0; i < marks_.size(); ++i) {
    const session::ActionTiming& mark = marks_[i];
    const bool newest = i + 1 == marks_.size();
    // Divided by the capacity and not by the current count, so a mark's fade depends only on how
    // many came after it: 0 for the newest, 15/16 for the oldest of 16, which leaves an alpha of
    // about 0.34.
    const float age = static_cast<float>(marks_.size() - 1 - i) / static_cast<float>(stripMarks);
    const float x = stripX(static_cast<float>(session::offsetMilliseconds(mark)), layout);
    const float grow = newest ? 4.0f : 1.0f;
    list.add(platform::FillRectCommand{{x - 1.5f, r.y - grow, 3, r.h + 2 * grow},
                                       platform::withAlpha(verdictColor(mark, layout), 1 - 0.7f * age)});
  }
}

}  // namespace dojo::frontend
