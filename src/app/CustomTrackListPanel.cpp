/*
 * Shows the track list as a panel whose rows mirror the screen's listing and whose buttons act on
 * the chosen track. Clicks do not act at once: they store a pending action, which the update runs
 * after the canvas has finished with its elements, because an action may rebuild the rows or close
 * the panel. The panel keeps no track data of its own, only the number of tracks last shown, which
 * tells it when to rebuild. Row order equals listing order, and selection by index relies on that.
 */
#include "app/CustomTrackListPanel.h"

#include <algorithm>
#include <utility>

#include "app/ScrollFollow.h"
#include "content/CustomTracksScreen.h"
#include "frontend/MenuButton.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

using platform::Rect;
constexpr float gap = 8;

}  // namespace

CustomTrackListPanel::CustomTrackListPanel(const platform::Input& input, Rect screen,
                                           content::CustomTracksScreen& tracks, CustomTrackListLayout layout,
                                           frontend::MenuTheme theme, platform::Color highlight)
    : UiCanvasComponent(input, screen),
      tracks_(tracks),
      layout_(std::move(layout)),
      theme_(theme),
      highlight_(highlight) {}

void CustomTrackListPanel::awake() { build(); }

void CustomTrackListPanel::build() {
  platform::UiElement& root = canvas().root();
  const Rect r = layout_.rect;
  auto& plate = root.add<platform::Image>(Rect{r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap});
  plate.color = theme_.backgroundBottom;
  plate.color.a = 240;
  auto& title = root.add<platform::Text>(Rect{r.x, r.y, r.w, 34}, layout_.title);
  title.size = 26;
  title.color = theme_.text;
  auto& notice = root.add<platform::Text>(Rect{r.x, r.y + 36, r.w, 26});
  notice.size = 18;
  notice.color = theme_.accent;
  notice_ = &notice;

  const float buttonsY = r.y + r.h - layout_.rowHeight;
  // Counting at least one button avoids a division by zero when the layout has none. With four
  // buttons in a width of 600, each gets (600 - 8 * 3) / 4 = 144.
  const auto count = static_cast<float>(std::max<std::size_t>(1, layout_.buttons.size()));
  const float width = (r.w - gap * (count - 1)) / count;
  float x = r.x;
  for (const frontend::MenuButtonEntry& entry : layout_.buttons) {
    auto& button = root.add<frontend::MenuButton>(Rect{x, buttonsY, width, layout_.rowHeight}, theme_,
                                                  entry.label, layout_.labelSize);
    // The action's name is copied into the closure, so it does not depend on the layout entry.
    button.onClick = [this, action = entry.action] { pending_ = [this, action] { act(action); }; };
    buttons_.emplace_back(entry.action, &button);
    x += width + gap;
  }
  // The list takes the height left between the title and notice above and the button row below.
  const float listY = r.y + 70;
  scroll_ = &root.add<platform::ScrollView>(Rect{r.x, listY, r.w, buttonsY - gap - listY});
  scroll_->horizontal = false;
  refreshRows();
}

// Null when the layout has no button for the action, so callers have to test the result.
frontend::MenuButton* CustomTrackListPanel::button(const std::string& action) const {
  for (const auto& [name, button] : buttons_)
    if (name == action) return button;
  return nullptr;
}

// Collects the rows from the scroll content in child order, which is the order refreshRows adds
// them in, so position i belongs to track i.
std::vector<frontend::MenuButton*> CustomTrackListPanel::rows() const {
  std::vector<frontend::MenuButton*> found;
  for (const auto& child : scroll_->content().children())
    if (auto* row = dynamic_cast<frontend::MenuButton*>(child.get())) found.push_back(row);
  return found;
}

void CustomTrackListPanel::refreshRows() {
  platform::UiElement& content = scroll_->content();
  frontend::MenuButton* close = button("Close");
  // The canvas tells its selection when it loses it: move it off the rows before they go.
  canvas().setSelected(close);
  content.clearChildren();
  const float width = scroll_->rect.w;
  float y = 0;
  const auto& entries = tracks_.listing.tracks;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string label =
        entries[i].record.fileName + (entries[i].missing ? "  " + layout_.missingMark : "");
    auto& row = content.add<frontend::MenuButton>(Rect{0, y, width, layout_.rowHeight}, theme_, label,
                                                  layout_.labelSize);
    // The closure holds an index, not a track, so it is valid only until the listing changes; the
    // rows are rebuilt then.
    row.onClick = [this, i] {
      pending_ = [this, i] {
        tracks_.selectTrack(i);
        showSelection();
      };
    };
    // Rows are half a gap apart: with a row height of 40 they start at 0, 44, 88 and so on.
    y += layout_.rowHeight + gap / 2;
  }
  // The content is never shorter than the view, even with few rows or none.
  content.rect = {0, 0, width, std::max(y, scroll_->rect.h)};
  shownTracks_ = entries.size();
  const std::vector<frontend::MenuButton*> all = rows();
  // With no rows left, the focus falls back to the Close button, so keys and pad still have a
  // target.
  canvas().defaultSelected = all.empty() ? close : all.front();
  canvas().setSelected(canvas().defaultSelected);
  showSelection();
}

void CustomTrackListPanel::showSelection() {
  const std::vector<frontend::MenuButton*> all = rows();
  for (std::size_t i = 0; i < all.size(); ++i)
    all[i]->label().color = tracks_.selected == i ? highlight_ : theme_.text;
  for (const char* action : {"Confirm", "Locate", "Remove"}) {
    if (frontend::MenuButton* b = button(action)) b->interactable = tracks_.confirmEnabled;
  }
}

void CustomTrackListPanel::act(const std::string& action) {
  if (action == "Confirm") {
    tracks_.confirmTrack();
    // The panel closes only if confirming has closed the list; otherwise it stays open and the
    // update shows the screen's notice.
    if (!tracks_.listOpen && onClose) onClose();
  } else if (action == "Locate") {
    if (onLocate) onLocate();
  } else if (action == "Remove") {
    tracks_.removeTrack();
    // Removing a track shifts the indexes after it, so the rows are rebuilt at once.
    refreshRows();
  } else if (action == "Close") {
    tracks_.closeTrackList();
    if (onClose) onClose();
  }
}

void CustomTrackListPanel::update() {
  UiCanvasComponent::update();
  if (pending_) {
    // Moved to a local and cleared before the call, so the running closure survives even if the
    // action destroys this panel.
    auto action = std::move(pending_);
    pending_ = nullptr;
    action();
    return;  // the panel may be gone
  }
  // Catches tracks added or removed by something other than this panel's own buttons.
  if (shownTracks_ != tracks_.listing.tracks.size()) refreshRows();
  notice_->text = tracks_.listing.tracks.empty() ? layout_.empty : tracks_.notice;
  if (canvas().selected() == nullptr) canvas().setSelected(canvas().defaultSelected);
  keepSelectionVisible(*scroll_, canvas().selected());
  const bool back =
      input().keyDown(platform::KeyCode::Escape) || input().buttonDown(platform::ControllerButton::East);
  // Kept last, because closing may destroy the panel and no member may be touched afterwards.
  if (back) act("Close");
}

}  // namespace dojo::app
