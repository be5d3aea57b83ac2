/*
 * Builds one award row as a badge and three texts at fixed fractions of the row, then refills the
 * same elements on each show, so a row can be reused for another award.
 */
#include "app/AwardRowView.h"

#include "frontend/BadgePicture.h"
#include "frontend/LocalizationManager.h"
#include "platform/ui/Text.h"

namespace dojo::app {

using frontend::LocalizationManager;
using platform::Rect;

AwardRowView::AwardRowView(Rect rectInParent, float textSize, platform::Color textColor)
    : UiElement(rectInParent) {
  const float h = rectInParent.h, w = rectInParent.w;
  badge_ = &add<frontend::BadgePicture>(Rect{0, 0, h, h});
  auto text = [this, textSize, textColor, h](Rect rect) -> platform::Text& {
    auto& t = add<platform::Text>(Rect{rect.x, (h - textSize * 1.3f) / 2, rect.w, textSize * 1.3f});
    t.size = textSize;
    t.color = textColor;
    return t;
  };
  // The columns start after the square badge. A row 600 wide and 40 high gives the rank 48 to 156,
  // the name 156 to 456 and the experience 460 to 600.
  rank_ = &text(Rect{h + 8, 0, w * 0.18f, 0});
  name_ = &text(Rect{h + 8 + w * 0.18f, 0, w * 0.5f, 0});
  exp_ = &text(Rect{w * 0.7f + h, 0, w * 0.3f - h, 0});
  exp_->align = platform::TextAlign::Right;
  visible = false;
}

void AwardRowView::show(const content::AwardRow& row) {
  visible = row.shown;
  if (!row.shown) return;
  name_->text = row.eventName;
  rank_->text =
      LocalizationManager::formatText("tournament_award_rank", {{"rank", std::to_string(row.rank)}});
  badge_->visible = row.badge.has_value();
  exp_->visible = row.badge.has_value();
  // Without a badge the old picture and experience text stay in their elements, hidden by the two
  // lines above.
  if (!row.badge) return;
  badge_->picture = row.badge->image;
  exp_->text =
      LocalizationManager::formatText("tournament_award_exp", {{"exp", std::to_string(row.badge->exp)}});
}

}  // namespace dojo::app
