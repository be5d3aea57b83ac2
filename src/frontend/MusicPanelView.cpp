/*
 * Draws the music panel and turns clicks, pad buttons and keys into calls on it. controlRect(),
 * seekBarRect() and rowRect() serve both draw() and click(), so a control reacts where it is
 * drawn; a change to the layout belongs there. Each frame update() runs the refresh callback if
 * one is set, moves the list's slide, passes on the input and last lets the panel follow its
 * source. draw() changes nothing: it reads the panel and adds commands from back to front, the
 * header first and the list after it.
 */
#include "frontend/MusicPanelView.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "frontend/LocalizationManager.h"
#include "frontend/MusicPanel.h"
#include "platform/input/Input.h"
#include "platform/objects/Time.h"
#include "platform/ui/TextMeasurer.h"

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::Rect;

constexpr float pad = 10;
constexpr float headerHeight = 112;  // now playing, seek bar with times, the buttons
constexpr float buttonSize = 34;

// A filled triangle from horizontal lines: the draw list has rectangles, lines and circles.
void fillTriangle(platform::DrawList& list, float x0, float y0, float x1, float y1, float x2, float y2,
                  Color color) {
  // Goes down the triangle one line at a time, finds where the line crosses the edges and joins
  // the leftmost crossing to the rightmost.
  const float top = std::min({y0, y1, y2});
  const float bottom = std::max({y0, y1, y2});
  for (float y = top; y <= bottom; y += 1) {
    float from = 1e9f, to = -1e9f;
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2};
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      const float ya = ys[i], yb = ys[j];
      // A level edge would divide by zero below; the two edges that share its ends supply the same
      // points.
      if ((y < std::min(ya, yb)) || (y > std::max(ya, yb)) || ya == yb) continue;
      // On an edge from (0, 0) to (10, 20), y = 5 gives x = 0 + 5 / 20 * 10 = 2.5.
      const float x = xs[i] + (y - ya) / (yb - ya) * (xs[j] - xs[i]);
      from = std::min(from, x);
      to = std::max(to, x);
    }
    if (from <= to) list.add(platform::LineCommand{from, y, to, y, color, 1});
  }
}

}  // namespace

// opening_ starts at its end value, so a list already shown does not slide open when the view
// appears.
MusicPanelView::MusicPanelView(const platform::Input& input, MusicPanel& panel, MusicPanelLayout layout,
                               MenuTheme theme)
    : input_(input),
      panel_(panel),
      layout_(layout),
      theme_(theme),
      opening_(panel.listShown() ? 1.0f : 0.0f) {}

void MusicPanelView::awake() {
  // The callback is looked up when the message arrives, so languageChanged may be set after
  // awake().
  onMessage(std::string(LocalizationManager::changedLanguageMessage), [this] {
    if (languageChanged) languageChanged();
  });
}

bool MusicPanelView::hasControl(Control control) const {
  return !layout_.mirror || (control != Control::List && control != Control::Sort);
}

Rect MusicPanelView::controlRect(Control control) const {
  // The order of the enumerators is the order on screen: the first four count from the left edge,
  // the rest from the right.
  const int i = static_cast<int>(control);
  const float y = layout_.y + 68;
  // Transport on the left, list and sort on the right.
  if (i < 4) return {layout_.x + pad + i * (buttonSize + 8), y, buttonSize, buttonSize};
  // With a width of 380, Sort has fromRight 0 and starts 336 from the panel's left edge; List has
  // 1 and starts at 294.
  const int fromRight = controlCount - 1 - i;
  return {layout_.x + layout_.width - pad - (fromRight + 1) * buttonSize - fromRight * 8, y, buttonSize,
          buttonSize};
}

Rect MusicPanelView::seekBarRect() const {
  return {layout_.x + pad, layout_.y + 38, layout_.width - 2 * pad, 8};
}

// Two units less than the row height leave a gap between rows, where a click selects nothing.
Rect MusicPanelView::rowRect(int row) const {
  return {layout_.x + pad, layout_.y + headerHeight + row * layout_.rowHeight, layout_.width - 2 * pad,
          layout_.rowHeight - 2};
}

void MusicPanelView::update() {
  if (refresh) refresh();
  const float dt = static_cast<float>(time().unscaledDeltaTime());
  const float target = panel_.listShown() ? 1.0f : 0.0f;
  // A frame of 0.05 s with showSeconds 0.25 moves the slide by 0.2, five frames for the whole way;
  // zero or less jumps there at once.
  const float step = layout_.showSeconds > 0 ? dt / layout_.showSeconds : 1.0f;
  opening_ = opening_ < target ? std::min(target, opening_ + step) : std::max(target, opening_ - step);

  if (!panel_.enabled()) return;
  using platform::ControllerButton;
  if (input_.buttonDown(ControllerButton::North)) panel_.playPause();
  if (input_.buttonDown(ControllerButton::West)) panel_.stop();
  if (input_.buttonDown(ControllerButton::LeftShoulder)) panel_.previous();
  if (input_.buttonDown(ControllerButton::RightShoulder)) panel_.next();
  if (input_.pointerDown()) click(input_.pointerPosition());
  const bool typing = textFieldFocused && textFieldFocused();
  panel_.update(input_.keyDown(platform::KeyCode::Space), input_.keyDown(platform::KeyCode::Backspace),
                typing);
}

// Tests the buttons, then the seek bar, then the rows; the first hit takes the click.
void MusicPanelView::click(platform::Point at) {
  for (int i = 0; i < controlCount; ++i) {
    if (!hasControl(static_cast<Control>(i)) || !controlRect(static_cast<Control>(i)).contains(at.x, at.y))
      continue;
    switch (static_cast<Control>(i)) {
      case Control::Previous:
        panel_.previous();
        break;
      case Control::PlayPause:
        panel_.playPause();
        break;
      case Control::Stop:
        panel_.stop();
        break;
      case Control::Next:
        panel_.next();
        break;
      case Control::List:
        panel_.toggleList();
        break;
      case Control::Sort:
        panel_.sortByName();
        break;
    }
    return;
  }
  const Rect bar = seekBarRect();
  // The bar is thin: a click a little above or below it still seeks.
  if (Rect{bar.x, bar.y - 6, bar.w, bar.h + 12}.contains(at.x, at.y)) {
    // A bar that starts at 890 and is 360 wide turns a click at x = 1070 into 180 / 360 = 0.5.
    panel_.seek((at.x - bar.x) / bar.w);
    return;
  }
  // Rows can be picked only when the list is fully open, since rowRect() ignores how far it has
  // slid.
  if (layout_.mirror || opening_ < 1) return;
  // Counts visible rows just as draw() does, so a filtered list maps a click to the row seen
  // there.
  int shown = 0;
  for (const SongRow& row : panel_.rows()) {
    if (!row.visible) continue;
    if (rowRect(shown).contains(at.x, at.y)) {
      panel_.select(row.songIndex);
      return;
    }
    ++shown;
  }
}

void MusicPanelView::drawIcon(platform::DrawList& list, Control control, const Rect& r) const {
  const Color c = theme_.text;
  const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, s = r.w * 0.28f;
  switch (control) {
    case Control::PlayPause:
      if (panel_.playing()) {
        list.add(platform::FillRectCommand{{cx - s, cy - s, s * 0.7f, 2 * s}, c});
        list.add(platform::FillRectCommand{{cx + s * 0.3f, cy - s, s * 0.7f, 2 * s}, c});
      } else {
        fillTriangle(list, cx - s * 0.8f, cy - s, cx - s * 0.8f, cy + s, cx + s, cy, c);
      }
      break;
    case Control::Stop:
      list.add(platform::FillRectCommand{{cx - s, cy - s, 2 * s, 2 * s}, c});
      break;
    case Control::Next:
      fillTriangle(list, cx - s, cy - s, cx - s, cy + s, cx + s * 0.5f, cy, c);
      list.add(platform::FillRectCommand{{cx + s * 0.5f, cy - s, s * 0.4f, 2 * s}, c});
      break;
    case Control::Previous:
      fillTriangle(list, cx + s, cy - s, cx + s, cy + s, cx - s * 0.5f, cy, c);
      list.add(platform::FillRectCommand{{cx - s * 0.9f, cy - s, s * 0.4f, 2 * s}, c});
      break;
    case Control::List:
      for (int i = -1; i <= 1; ++i)
        list.add(platform::FillRectCommand{{cx - s, cy + i * s * 0.8f - 1.5f, 2 * s, 3}, c});
      break;
    case Control::Sort:
      // Three bars of 100, 70 and 40 percent of the icon's width, from top to bottom.
      for (int i = 0; i < 3; ++i)
        list.add(platform::FillRectCommand{{cx - s, cy - s + i * s * 0.8f, 2 * s * (1 - i * 0.3f), 3}, c});
      break;
  }
}

void MusicPanelView::draw(platform::DrawList& list) const {
  // A panel 300 high has 300 - 112 = 188 for its list, so half open it adds 94.
  const float listHeight = layout_.mirror ? 0 : (layout_.height - headerHeight) * opening_;
  const Rect box{layout_.x, layout_.y, layout_.width, headerHeight + listHeight};
  Color plate = theme_.button;
  plate.a = 230;
  list.add(platform::FillRectCommand{box, plate});
  list.add(platform::OutlineRectCommand{box, theme_.buttonFocused, 2});

  const bool enabled = panel_.enabled();
  const Color text = enabled ? theme_.text : theme_.mutedText;
  std::string title = enabled ? panel_.nowPlaying() : LocalizationManager::getText("music_no_songs");
  if (panel_.waitingForClip()) title += "  " + LocalizationManager::getText("music_loading");
  // A long title (a long name, a longer language) shrinks to stay on the panel, down to a readable size.
  float titleSize = layout_.titleSize;
  const float room = layout_.width - 2 * pad;
  // Scales the size by room over measured width: 500 wide at size 18 with room for 360 gives
  // 12.96, while 900 would give 7.2 and is held at 12.
  if (const float width = platform::measureText(title, titleSize); width > room)
    titleSize = std::max(12.0f, titleSize * room / width);
  // A mirror is narrow: what still does not fit is cut at its edge.
  if (layout_.mirror) list.add(platform::PushClipCommand{{layout_.x, layout_.y, layout_.width - pad, 36}});
  list.add(platform::TextCommand{title, layout_.x + pad, layout_.y + 10, titleSize, text,
                                 platform::TextAlign::Left});
  if (layout_.mirror) list.add(platform::PopClipCommand{});

  const Rect bar = seekBarRect();
  list.add(platform::FillRectCommand{bar, theme_.buttonFocused});
  list.add(platform::FillRectCommand{{bar.x, bar.y, bar.w * std::clamp(panel_.progress(), 0.0f, 1.0f), bar.h},
                                     theme_.accent});
  list.add(platform::TextCommand{panel_.elapsedText(), bar.x, bar.y + 12, layout_.rowSize - 2,
                                 theme_.mutedText, platform::TextAlign::Left});
  list.add(platform::TextCommand{panel_.durationText(), bar.x + bar.w, bar.y + 12, layout_.rowSize - 2,
                                 theme_.mutedText, platform::TextAlign::Right});

  for (int i = 0; i < controlCount; ++i) {
    const auto control = static_cast<Control>(i);
    if (!hasControl(control)) continue;
    const Rect r = controlRect(control);
    const bool lit = (control == Control::PlayPause && panel_.playing()) ||
                     (control == Control::List && panel_.listShown());
    list.add(platform::FillRectCommand{r, lit ? theme_.buttonFocused : theme_.button});
    list.add(platform::OutlineRectCommand{r, lit ? theme_.accentSecondary : theme_.buttonFocused, 1});
    drawIcon(list, control, r);
  }

  // Leaves before the clip is pushed, so push and pop stay paired; a mirror, with its list height
  // of 0, ends here.
  if (listHeight < 1) return;
  // Rows keep their final places while the list slides; the clip uncovers them from the top.
  list.add(platform::PushClipCommand{{layout_.x, layout_.y + headerHeight, layout_.width, listHeight}});
  int shown = 0;
  for (const SongRow& row : panel_.rows()) {
    if (!row.visible) continue;
    const Rect r = rowRect(shown++);
    if (row.highlighted) {
      list.add(platform::FillRectCommand{r, theme_.buttonFocused});
      list.add(platform::FillRectCommand{{r.x, r.y, 4, r.h}, theme_.accent});
    }
    const float textY = r.y + (r.h - layout_.rowSize) / 2;
    list.add(platform::TextCommand{row.name, r.x + 10, textY, layout_.rowSize,
                                   row.highlighted ? theme_.text : text, platform::TextAlign::Left});
    // The row's duration reads "Duration \nm:ss"; the list shows its clock only.
    const std::size_t cut = row.duration.rfind('\n');
    // A song still without a clip has an empty duration, which passes through as it is.
    const std::string clock = cut == std::string::npos ? row.duration : row.duration.substr(cut + 1);
    list.add(platform::TextCommand{clock, r.x + r.w - 6, textY, layout_.rowSize, theme_.mutedText,
                                   platform::TextAlign::Right});
  }
  list.add(platform::PopClipCommand{});
}

}  // namespace dojo::frontend
