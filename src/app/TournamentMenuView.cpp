/*
 * Shows the tournament screen's state and passes clicks back to it. awake builds the fixed
 * widgets, refresh rebuilds the event rows, and lateUpdate copies the changing values each frame.
 * A row's click selects its event on the screen, the controls go through the menu's onAction, and
 * the popup's button closes the popup. Rows and screen entries match by position, so a difference
 * in their counts leads to a rebuild.
 */
#include "app/TournamentMenuView.h"

#include "app/FeedDate.h"
#include "content/TournamentRun.h"
#include "frontend/LocalizationManager.h"

#include <algorithm>
#include <utility>

#include "app/ScrollFollow.h"
#include "content/TournamentScreen.h"
#include "frontend/EventPicture.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

using platform::Rect;
// Space around the pictures and texts in a row; half of it separates two rows.
constexpr float gap = 8;

}  // namespace

TournamentMenuView::TournamentMenuView(content::TournamentScreen& screen, frontend::MenuScreen& menu,
                                       TournamentMenuLayout layout, const content::TournamentRun& run)
    : screen_(screen), menu_(menu), layout_(std::move(layout)), run_(run) {}

// Creates every fixed widget before the closing refresh, because refresh and lateUpdate use these
// pointers without testing them.
void TournamentMenuView::awake() {
  platform::UiElement& root = menu_.canvas().root();
  const frontend::MenuTheme& theme = menu_.layout().theme;
  auto addText = [](platform::UiElement& parent, Rect rect, float size, platform::Color color,
                    platform::TextAlign align) {
    auto& text = parent.add<platform::Text>(rect);
    text.size = size;
    text.color = color;
    text.align = align;
    return &text;
  };
  scroll_ = &root.add<platform::ScrollView>(layout_.list);
  scroll_->horizontal = false;
  empty_ = addText(root, Rect{layout_.list.x, layout_.list.y + 20, layout_.list.w, 30}, layout_.nameSize,
                   theme.mutedText, platform::TextAlign::Center);
  empty_->text = layout_.noEvents;

  const auto center = platform::TextAlign::Center;
  title_ = addText(root, layout_.songTitle, layout_.titleSize, theme.text, center);
  bpm_ = addText(root, layout_.bpm, layout_.bpmSize, theme.accentSecondary, center);
  countdown_ = addText(root, layout_.countdown, layout_.countdownSize, theme.accent, center);
  const Rect b = layout_.badges;
  // Divides the badge strip into equal slots, each with a square picture and a text under it. If
  // there were 3 slots in a strip 300 wide and 90 high, each would be 100 wide, its picture 64
  // square and inset by 18, and its text would start 66 down.
  const float slotWidth = b.w / static_cast<float>(slots_.size());
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const float x = b.x + slotWidth * static_cast<float>(i);
    auto& picture =
        root.add<frontend::EventPicture>(Rect{x + (slotWidth - (b.h - 26)) / 2, b.y, b.h - 26, b.h - 26});
    slots_[i] = {&picture, addText(root, Rect{x, b.y + b.h - 24, slotWidth, 24}, layout_.detailSize,
                                   theme.text, center)};
  }
  waveform_ = &root.add<platform::Image>(layout_.waveform);
  loading_ = addText(root, layout_.loading, layout_.detailSize, theme.mutedText, center);
  loading_->text = layout_.loadingText;
  offline_ = addText(root, layout_.notice, layout_.noticeSize, theme.accent, center);

  for (const SceneControl& c : layout_.controls) {
    auto& button = root.add<frontend::MenuButton>(c.rect, theme, c.label, menu_.layout().buttonLabelSize);
    button.name = c.action;
    // The action's name is copied into the callback, and onAction is tested at the click, so the
    // menu's handler may be set after this view is built.
    button.onClick = [this, action = c.action] {
      if (menu_.onAction) menu_.onAction(action);
    };
    controls_.emplace_back(c.action, &button);
  }

  // The popup: a shade over the screen, the message and its button.
  auto& shade = root.add<platform::Image>(root.rect);
  shade.color = platform::withAlpha(theme.backgroundBottom, 0.7f);
  // The plate, message and button are children of the shade, so its visible flag shows or hides
  // the whole popup.
  popup_ = &shade;
  const Rect p = layout_.popup;
  auto& plate = shade.add<platform::Image>(p);
  plate.color = theme.button;
  popupText_ =
      addText(shade, Rect{p.x + 20, p.y + 24, p.w - 40, p.h - 100}, layout_.popupSize, theme.text, center);
  popupText_->wrap = true;
  // The button is centred, 20 above the plate's lower edge. For a plate 600 by 300 at (340, 210)
  // it lies at (540, 440), and the message ends at 434, just above it.
  popupButton_ = &shade.add<frontend::MenuButton>(Rect{p.x + p.w / 2 - 100, p.y + p.h - 70, 200, 50}, theme,
                                                  layout_.popupClose, menu_.layout().buttonLabelSize);
  popupButton_->name = "PopupClose";
  popupButton_->onClick = [this] { screen_.popup.close(); };
  shade.visible = false;
  refresh();
}

// Null when the scene data has no control with this action; lateUpdate skips such a control.
frontend::MenuButton* TournamentMenuView::control(const std::string& action) const {
  for (const auto& [name, button] : controls_)
    if (name == action) return button;
  return nullptr;
}

std::vector<frontend::MenuButton*> TournamentMenuView::rows() const {
  std::vector<frontend::MenuButton*> found;
  for (const Row& row : rows_) found.push_back(row.button);
  return found;
}

// Throws away all rows and makes one per entry. The row pointers are cleared together with the
// children they point to, and the focus is set again at the end, as it may have been on an old
// row. The closing lateUpdate fills in countdowns and colours; since the counts now agree, it does
// not call back here.
void TournamentMenuView::refresh() {
  const frontend::MenuTheme& theme = menu_.layout().theme;
  platform::UiElement& content = scroll_->content();
  content.clearChildren();
  rows_.clear();
  const float width = scroll_->rect.w;
  const float h = layout_.rowHeight;
  // With rows 90 high and 500 wide, the pictures are 74 square at x 8 and 418, and the texts run
  // from 90 to 410 between them. At the default text sizes name, rank and countdown start at 8, 36
  // and 62, and the next row begins at 94.
  const float picture = h - 2 * gap;
  float y = 0;
  for (const content::TournamentListEntry& entry : screen_.entries) {
    auto& button = content.add<frontend::MenuButton>(Rect{0, y, width, h}, theme, "", layout_.nameSize);
    button.name = "Event" + std::to_string(entry.index);
    button.onClick = [this, index = entry.index] { screen_.selectEvent(index); };
    auto& first = button.add<frontend::EventPicture>(Rect{gap, gap, picture, picture});
    first.picture = entry.firstImage;
    auto& second = button.add<frontend::EventPicture>(Rect{width - gap - picture, gap, picture, picture});
    second.picture = entry.secondImage;
    second.color = theme.accentSecondary;
    second.trim = theme.accent;
    const float textX = 2 * gap + picture, textW = width - 2 * textX;
    Row row{&button};
    auto text = [&](float top, float size, platform::Color color) {
      auto& t = button.add<platform::Text>(Rect{textX, top, textW, size + 4});
      t.size = size;
      t.color = color;
      return &t;
    };
    row.name = text(gap, layout_.nameSize, theme.text);
    row.name->text = entry.name;
    row.rank = text(gap + layout_.nameSize + 6, layout_.detailSize, theme.accentSecondary);
    row.rank->text = entry.rankText;
    row.countdown = text(h - gap - layout_.detailSize - 4, layout_.detailSize, theme.mutedText);
    rows_.push_back(row);
    y += h + gap / 2;
  }
  // The content is at least as tall as the view: two rows of 94 in a list 400 high give 400, five
  // give 470.
  content.rect = {0, 0, width, std::max(y, scroll_->rect.h)};
  empty_->visible = rows_.empty();
  // The focus goes to the selected event's row, else to the first row, else to Back. The range
  // test below covers a selection beyond the rows.
  frontend::MenuButton* first = rows_.empty() ? control("Back") : rows_.front().button;
  if (screen_.selected && *screen_.selected < rows_.size()) first = rows_[*screen_.selected].button;
  menu_.canvas().defaultSelected = first;
  menu_.canvas().setSelected(first);
  lateUpdate();
}

void TournamentMenuView::lateUpdate() {
  // The screen lists its events when it starts, after this view was made.
  if (rows_.size() != screen_.entries.size()) return refresh();
  const frontend::MenuTheme& theme = menu_.layout().theme;
  const bool chosen = screen_.selected.has_value();
  for (std::size_t i = 0; i < rows_.size() && i < screen_.entries.size(); ++i) {
    rows_[i].countdown->text = screen_.entries[i].countdownText;
    // An empty selection equals no index, so no row is highlighted then.
    rows_[i].name->color = screen_.selected == i ? theme.accent : theme.text;
    // Rows and controls are switched off while the popup is open, which leaves its own button to
    // use.
    rows_[i].button->interactable = !screen_.popup.shown;
  }
  // The text is formatted when the date changes, not every frame. A change from a date to none
  // empties it.
  if (run_.offlineSince != offlineShown_) {
    offlineShown_ = run_.offlineSince;
    offline_->text = offlineShown_ ? frontend::LocalizationManager::formatText(
                                         layout_.offlineText, {{"date", feedDateText(*offlineShown_)}})
                                   : std::string();
  }
  title_->text = chosen ? screen_.songTitle : std::string();
  bpm_->text = chosen ? screen_.bpmText : std::string();
  countdown_->text = chosen ? screen_.countdownText : std::string();
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const content::BadgeSlot& badge = screen_.badges[i];
    slots_[i].picture->visible = chosen && badge.shown;
    slots_[i].picture->picture = badge.image;
    slots_[i].exp->text = chosen && badge.shown ? badge.expText : std::string();
  }
  loading_->visible = screen_.loading;
  waveform_->sprite = screen_.cover;
  waveform_->visible = chosen && !screen_.cover.empty() && screen_.songReady;
  if (frontend::MenuButton* choose = control("Choose")) {
    // Choose shows while a song is needed and Play once it is ready; without a selected event both
    // are hidden.
    choose->visible = chosen && screen_.songNeeded;
    choose->interactable = screen_.actionsEnabled && !screen_.popup.shown;
  }
  if (frontend::MenuButton* play = control("Play")) {
    play->visible = chosen && screen_.songReady;
    play->interactable = screen_.actionsEnabled && screen_.canPlay() && !screen_.popup.shown;
  }
  if (frontend::MenuButton* link = control("Link")) {
    link->visible = chosen;
    link->interactable = screen_.actionsEnabled && !screen_.popup.shown;
  }
  if (frontend::MenuButton* back = control("Back")) back->interactable = !screen_.popup.shown;

  // While the popup is open its button holds the focus; closing it gives the focus back.
  popup_->visible = screen_.popup.shown;
  popupText_->text = screen_.popup.text;
  // Comparing with the last frame moves the focus just once on opening and once on closing.
  // popupWasShown_ must be updated after both tests, or neither change would be noticed.
  if (screen_.popup.shown && !popupWasShown_) menu_.canvas().setSelected(popupButton_);
  if (!screen_.popup.shown && popupWasShown_) menu_.canvas().setSelected(menu_.canvas().defaultSelected);
  popupWasShown_ = screen_.popup.shown;
  // The updates above may have hidden the focused control, for example Choose once the song is
  // ready, so this check has to follow them. The focus then falls back to the default.
  const platform::Selectable* focused = menu_.canvas().selected();
  if (!screen_.popup.shown && focused != nullptr && !focused->visibleInHierarchy())
    menu_.canvas().setSelected(menu_.canvas().defaultSelected);
  // Last, so the list scrolls to wherever the focus ended up in this frame.
  keepSelectionVisible(*scroll_, menu_.canvas().selected());
}

}  // namespace dojo::app
