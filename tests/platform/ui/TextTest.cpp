#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/ui/TextMeasurer.h"

namespace dojo::platform {
namespace {

// Without an installed measurer a character is 0.55 × size wide: at size 20, 11 px.
TEST(Text, BreaksAtLineBreaksAndWrapsWordsToTheWidth) {
  struct Case {
    std::string text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"one line", 400, false, {"one line"}},
      {"two\nlines", 400, false, {"two", "lines"}},
      {"far too long for the box", 110, false, {"far too long for the box"}},
      {"far too long for the box", 110, true, {"far too", "long for", "the box"}},
      {"unbreakable-word here", 55, true, {"unbreakable-word", "here"}},
      {"a\n\nb", 400, true, {"a", "", "b"}},
  };
  for (const Case& c : cases) {
    Text text(Rect{0, 0, c.width, 100}, c.text);
    text.size = 20;
    text.wrap = c.wrap;
    EXPECT_EQ(text.lines(), c.lines) << c.text;
  }
}

TEST(Text, DrawsItsLinesAsOneBlockCentredInTheRectangle) {
  Text text(Rect{10, 100, 200, 100}, "first\nsecond");
  text.size = 20;
  text.align = TextAlign::Center;
  DrawList list;
  text.draw(list, {});
  ASSERT_EQ(list.commands.size(), 2u);
  const auto& first = std::get<TextCommand>(list.commands[0]);
  const auto& second = std::get<TextCommand>(list.commands[1]);
  EXPECT_EQ(first.text, "first");
  EXPECT_EQ(second.text, "second");
  EXPECT_FLOAT_EQ(first.x, 110);
  EXPECT_FLOAT_EQ(second.y - first.y, 24);                        // 1.2 sizes apart
  EXPECT_FLOAT_EQ(first.y + (second.y + 20 - first.y) / 2, 150);  // the block's middle is the box's
}

// A label that fits keeps its size; one that would run past its rectangle shrinks to its width,
// never below the minimum; without shrinkToFit it runs over as before.
TEST(Text, ShrinkToFitKeepsALongLabelInsideItsRectangle) {
  struct Case {
    const char* text;
    bool shrink;
    float width;  // of the rectangle
    bool fits;
  };
  const Case cases[] = {
      {"Retry", true, 200, true},
      {"Wiederholung speichern", true, 200, true},
      {"Wiederholung speichern", false, 200, false},
      {"Wiederholung speichern", true, 20, false},  // the minimum size wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    Text text(Rect{0, 0, c.width, 40}, c.text);
    text.size = 24;
    text.shrinkToFit = c.shrink;
    DrawList list;
    text.draw(list, {});
    const auto& drawn = std::get<TextCommand>(list.commands.at(0));
    EXPECT_EQ(measureText(drawn.text, drawn.size) <= c.width + 0.01f, c.fits) << drawn.size;
    EXPECT_GE(drawn.size, text.minimumSize);
    if (measureText(c.text, 24) <= c.width) {
      EXPECT_EQ(drawn.size, 24);
    }
  }
}

}  // namespace
}  // namespace dojo::platform
