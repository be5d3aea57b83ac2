/*
 * Builds a scrolling list of replay buttons with a Play button below and keeps them in step with
 * the names and choice given to show(). Clicks only call onChoose or onPlay; the highlight changes
 * when the owner calls show() again with the new choice.
 */
#include "frontend/ReplayListPanel.h"

#include <utility>

#include "frontend/MenuButton.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

using platform::Rect;

ReplayListPanel::ReplayListPanel(Rect rectInParent, ReplayListLook look)
    : UiElement(rectInParent), look_(std::move(look)) {
  name = "ReplayListPanel";
  const float listHeight = look_.rowHeight * static_cast<float>(look_.rows);
  list_ = &add<platform::ScrollView>(Rect{0, 0, rect.w, listHeight});
  empty_ = &add<platform::Text>(Rect{0, 0, rect.w, look_.rowHeight}, look_.emptyText);
  empty_->size = look_.font;
  empty_->color = look_.theme.mutedText;
  empty_->align = platform::TextAlign::Center;
  play_ = &add<MenuButton>(Rect{rect.w / 4, listHeight + 12, rect.w / 2, look_.rowHeight * 1.2f}, look_.theme,
                           look_.playText, look_.font);
  play_->name = "PlayReplay";
  // onPlay is looked up at the click, so it may be set or replaced after construction.
  play_->onClick = [this] {
    if (onPlay) onPlay();
  };
  play_->interactable = false;
}

void ReplayListPanel::show(const std::vector<std::string>& names, std::optional<std::size_t> chosen) {
  // Rows are rebuilt only when their number changes; otherwise the same buttons get new labels. A
  // rebuild destroys the old buttons, so references from row() do not outlast it.
  if (names.size() != rows_.size()) {
    auto& content = static_cast<platform::ScrollView*>(list_)->content();
    content.clearChildren();
    rows_.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
      auto& row = content.add<MenuButton>(
          Rect{0, look_.rowHeight * static_cast<float>(i), rect.w, look_.rowHeight - 4}, look_.theme,
          names[i], look_.font);
      row.onClick = [this, i] {
        if (onChoose) onChoose(i);
      };
      rows_.push_back(&row);
    }
    // The content grows with the rows: ten rows of 40 make 400, scrolled within a list 240 high
    // when six are shown.
    content.rect.h = look_.rowHeight * static_cast<float>(names.size());
  }
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i]->label().text = names[i];
    // An empty choice equals no index, so every row then has the plain colour.
    rows_[i]->label().color = chosen == i ? look_.highlight : look_.theme.text;
  }
  empty_->visible = names.empty();
  play_->interactable = chosen.has_value();
}

platform::Selectable* ReplayListPanel::firstControl() {
  if (!rows_.empty()) return rows_.front();
  return play_;
}

}  // namespace dojo::frontend
