/*
 * Stacks a centred title line over a leaderboard list, both sized from the look's font and line
 * height; show() fills the two and makes the panel visible.
 */
#include "frontend/LocalLeaderboardPanel.h"

#include "platform/ui/Text.h"

namespace dojo::frontend {

LocalLeaderboardPanel::LocalLeaderboardPanel(platform::Rect rectInParent, LeaderboardListLook look)
    : UiElement(rectInParent) {
  name = "LocalLeaderboardPanel";
  const float titleHeight = look.font * 1.8f;
  title_ = &add<platform::Text>(platform::Rect{0, 0, rect.w, titleHeight});
  title_->size = look.font * 1.3f;
  title_->color = look.text;
  title_->align = platform::TextAlign::Center;
  // Whole lines that fit below the title, less one: with font 20 the title takes 36, so a height
  // of 350 and lines of 30 give 10 - 1 = 9.
  const int lines = static_cast<int>((rect.h - titleHeight) / look.lineHeight) - 1;
  list_ = &add<LeaderboardList>(platform::Rect{0, titleHeight, rect.w, rect.h - titleHeight}, look, lines);
}

void LocalLeaderboardPanel::show(const std::string& title,
                                 const std::vector<session::LeaderboardPlace>& places) {
  visible = true;
  title_->text = title;
  list_->show(places);
}

const std::string& LocalLeaderboardPanel::title() const { return title_->text; }

}  // namespace dojo::frontend
