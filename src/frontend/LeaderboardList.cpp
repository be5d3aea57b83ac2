/*
 * Creates a fixed set of text lines once and refills them whenever places are shown. The
 * constructor lays out the heading, the text for an empty list and the lines with their plates;
 * show() then changes only texts, colours and visibility. The two query methods read the elements
 * themselves, so they report what was last shown without a copy of the places.
 */
#include "frontend/LeaderboardList.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

namespace {

platform::Text& text(platform::UiElement& parent, platform::Rect rect, float size, platform::Color color,
                     platform::TextAlign align) {
  auto& t = parent.add<platform::Text>(rect);
  t.size = size;
  t.color = color;
  t.align = align;
  return t;
}

}  // namespace

LeaderboardList::LeaderboardList(platform::Rect rectInParent, LeaderboardListLook look, int lines)
    : UiElement(rectInParent), look_(std::move(look)) {
  // The width left after the base class has taken the rectangle sets the columns: at 300, the name
  // starts at 56 and is 134 wide, and the score fills the last 110.
  const float w = rect.w;
  const float h = look_.lineHeight;
  text(*this, {0, 0, w, h}, look_.font, look_.mutedText, platform::TextAlign::Left).text = look_.heading;
  // Shares the first line's position, which works because it is visible only when no line is
  // filled.
  empty_ = &text(*this, {0, h, w, h}, look_.font * 0.9f, look_.mutedText, platform::TextAlign::Left);
  empty_->text = look_.emptyText;
  for (int i = 0; i < lines; ++i) {
    const float y = h * static_cast<float>(i + 1);
    Line line;
    line.plate = &add<platform::Image>(platform::Rect{-6, y, w + 12, h});
    line.plate->color = look_.newRowPlate;
    line.plate->visible = false;
    line.place = &text(*this, {0, y, 44, h}, look_.font, look_.mutedText, platform::TextAlign::Right);
    line.name = &text(*this, {56, y, w - 56 - 110, h}, look_.font, look_.text, platform::TextAlign::Left);
    line.score = &text(*this, {w - 110, y, 110, h}, look_.font, look_.text, platform::TextAlign::Right);
    lines_.push_back(line);
  }
}

void LeaderboardList::show(const std::vector<session::LeaderboardPlace>& places) {
  empty_->visible = places.empty();
  // Runs over the lines, not the places, so lines left from a longer list are blanked and surplus
  // places are dropped.
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    const bool used = i < places.size();
    // Testing used first keeps the index within places.
    const bool isNew = used && places[i].isNew;
    line.plate->visible = isNew;
    line.place->text = used ? std::to_string(places[i].place) + "." : "";
    line.name->text = !used ? "" : places[i].row.name.empty() ? look_.unnamed : places[i].row.name;
    line.score->text = used ? std::to_string(places[i].row.score) : "";
    // Both colours are set on each call, since a line lit last time may hold an ordinary entry
    // now.
    for (platform::Text* t : {line.name, line.score}) t->color = isNew ? look_.newRow : look_.text;
  }
}

std::vector<std::string> LeaderboardList::shownLines() const {
  std::vector<std::string> shown;
  for (const Line& line : lines_) {
    // A filled line has at least the dot in its place text, so an empty one marks the line as
    // unused.
    shown.push_back(
        line.place->text.empty() ? "" : line.place->text + " " + line.name->text + " " + line.score->text);
  }
  return shown;
}

int LeaderboardList::markedLine() const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The plate's visibility is the only record of the mark; with several new entries the topmost
    // is returned.
    if (lines_[i].plate->visible) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace dojo::frontend
