/*
 * Splits a text into lines and draws them as one vertically centred block. lines breaks at '\n'
 * and passes lines that are too wide to wrapLine; preferredWidth and drawSelf both build on it, so
 * measuring and drawing agree on the breaks. Shrinking happens after breaking and does not move
 * the breaks.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <string_view>

#include "platform/ui/TextMeasurer.h"

namespace dojo::platform {

namespace {

// The words of one line laid into lines no wider than `width` where they can be.
void wrapLine(std::string_view line, float size, float width, std::vector<std::string>& out) {
  std::string current;
  std::size_t at = 0;
  // Reaching line.size() still yields one empty word, which preserves a trailing space and gives
  // an empty line its entry.
  while (at <= line.size()) {
    std::size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(at, end - at);
    std::string candidate = current.empty() ? std::string(word) : current + " " + std::string(word);
    // The empty check lets a word wider than the limit stand on its own line without an empty line
    // before it.
    if (!current.empty() && measureText(candidate, size) > width) {
      out.push_back(std::move(current));
      current = std::string(word);
    } else {
      current = std::move(candidate);
    }
    at = end + 1;
  }
  out.push_back(std::move(current));
}

}  // namespace

Text::Text(Rect rectInParent, std::string content) : UiElement(rectInParent), text(std::move(content)) {}

std::vector<std::string> Text::lines() const {
  std::vector<std::string> out;
  std::string_view rest = text;
  while (true) {
    const std::size_t end = rest.find('\n');
    // Without a further break, end is npos and substr takes the rest. A text ending in '\n'
    // therefore gets an empty last line.
    const std::string_view line = rest.substr(0, end);
    if (wrap && rect.w > 0 && measureText(line, size) > rect.w) {
      wrapLine(line, size, rect.w, out);
    } else {
      out.emplace_back(line);
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return out;
}

float Text::preferredWidth() const {
  float widest = 0;
  for (const std::string& line : lines()) widest = std::max(widest, measureText(line, size));
  return widest;
}

void Text::drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const {
  if (text.empty()) return;
  float x = screen.x;
  if (align == TextAlign::Center) x += screen.w / 2;
  if (align == TextAlign::Right) x += screen.w;
  const std::vector<std::string> shown = lines();
  float drawnSize = size;
  if (shrinkToFit && screen.w > 0) {
    // At size 24, a 300-pixel line in a width of 200 is drawn at 16; in a width of 100 it would be
    // 8 and is held at a minimum of 12. The inner min stops a text already below the minimum from
    // growing.
    if (const float widest = preferredWidth(); widest > screen.w)
      drawnSize = std::max(std::min(minimumSize, size), size * screen.w / widest);
  }
  const float step = drawnSize * lineSpacing;
  // The last line adds its height but no gap: three lines at size 20 and spacing 1.2 take 20 + 48
  // = 68. lines returns at least one entry, so the subtraction cannot wrap round.
  const float blockHeight = drawnSize + step * static_cast<float>(shown.size() - 1);
  float y = screen.y + (screen.h - blockHeight) / 2;
  const Color drawn = withAlpha(color, state.alpha);
  for (const std::string& line : shown) {
    if (!line.empty()) list.add(TextCommand{line, x, y, drawnSize, drawn, align});
    y += step;
  }
}

}  // namespace dojo::platform
