/*
 * Turns draw lists into SVG text and searches that text for expected fragments. One test runs a
 * table of single commands, checking colours, rounding, strokes and escaping; the other covers
 * clips, which become groups, and a sprite, which cannot be converted. The conversion gives either
 * the text or an error, so each result is tested before it is read.
 */
#include "platform/drawing/SvgWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace dojo::platform {
namespace {

TEST(SvgWriter, EachCommandBecomesTheShapeTheRendererDraws) {
  struct Case {
    const char* what;
    DrawCommand command;
    const char* element;
  };
  // SVG centres a stroke on its path, so an outline of 2 inside {10, 10, 20, 10} is moved in by 1
  // on each side: x 11, y 11, width 18, height 8. Alpha 51 becomes 51 / 255 = 0.2. For text, y is
  // the baseline: 26 for a top of 10 at size 20.
  const Case cases[] = {
      {"a filled rectangle", FillRectCommand{{1, 2.5f, 30, 4}, {255, 79, 139, 255}},
       "<rect x=\"1\" y=\"2.5\" width=\"30\" height=\"4\" fill=\"#ff4f8b\"/>"},
      {"a see-through one", FillRectCommand{{0, 0, 2, 2}, {0, 0, 0, 51}},
       "<rect x=\"0\" y=\"0\" width=\"2\" height=\"2\" fill=\"#000000\" fill-opacity=\"0.2\"/>"},
      {"an outline inside its rectangle", OutlineRectCommand{{10, 10, 20, 10}, {1, 2, 3, 255}, 2},
       "<rect x=\"11\" y=\"11\" width=\"18\" height=\"8\" fill=\"none\" stroke=\"#010203\" "
       "stroke-width=\"2\"/>"},
      {"a thick line", LineCommand{0, 0, 10, 5, {255, 255, 255, 255}, 3.25f},
       "<line x1=\"0\" y1=\"0\" x2=\"10\" y2=\"5\" stroke=\"#ffffff\" stroke-width=\"3.25\"/>"},
      {"a hairline stays one pixel", LineCommand{0, 0, 1, 1, {255, 255, 255, 255}, 0.2f},
       "stroke-width=\"1\"/>"},
      {"a disc", CircleCommand{5, 6, 7.3333f, {16, 32, 48, 255}, true},
       "<circle cx=\"5\" cy=\"6\" r=\"7.33\" fill=\"#102030\"/>"},
      {"a ring", CircleCommand{5, 6, 7, {16, 32, 48, 255}, false},
       "<circle cx=\"5\" cy=\"6\" r=\"7\" fill=\"none\" stroke=\"#102030\"/>"},
      {"centred text, escaped", TextCommand{"A&B <go>", 50, 10, 20, {255, 255, 255, 255}, TextAlign::Center},
       "y=\"26\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"20\" text-anchor=\"middle\" "
       "fill=\"#ffffff\">A&amp;B &lt;go&gt;</text>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    list.add(c.command);
    const auto svg = svgOf(list, 64, 32);
    ASSERT_TRUE(svg) << svg.error();
    // Only a fragment has to match, so a case may leave out the start of its element.
    EXPECT_NE(svg->find(c.element), std::string::npos) << *svg;
    EXPECT_NE(svg->find("width=\"64\" height=\"32\" viewBox=\"0 0 64 32\""), std::string::npos);
  }
}

TEST(SvgWriter, ClipsGroupWhatTheyHoldAndSpritesFail) {
  DrawList list;
  list.add(PushClipCommand{{0, 0, 10, 10}});
  list.add(FillRectCommand{{0, 0, 20, 20}, {}});
  list.add(PopClipCommand{});
  list.add(PopClipCommand{});               // unbalanced: ignored, as the renderer does
  list.add(PushClipCommand{{1, 1, 2, 2}});  // left open: closed at the end
  const auto svg = svgOf(list, 10, 10);
  ASSERT_TRUE(svg);
  EXPECT_NE(svg->find("<clipPath id=\"clip1\"><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/></clipPath>"),
            std::string::npos);
  EXPECT_NE(svg->find("<g clip-path=\"url(#clip1)\">\n<rect"), std::string::npos);
  // Two pushes must give two opening and two closing tags, so the extra pop may not write a
  // closing tag of its own.
  std::size_t opened = 0, closed = 0;
  for (auto at = svg->find("<g "); at != std::string::npos; at = svg->find("<g ", at + 1)) ++opened;
  for (auto at = svg->find("</g>"); at != std::string::npos; at = svg->find("</g>", at + 1)) ++closed;
  EXPECT_EQ(opened, 2u);
  EXPECT_EQ(closed, 2u);

  // One sprite makes the whole conversion fail, although the same list was accepted without it.
  list.add(SpriteCommand{.path = "sprites/fighter"});
  const auto failed = svgOf(list, 10, 10);
  ASSERT_FALSE(failed);
  EXPECT_NE(failed.error().find("sprites/fighter"), std::string::npos);
}

}  // namespace
}  // namespace dojo::platform
