/*
 * Checks the victory and defeat pictures by their draw commands alone, with no engine or screen.
 * One test goes through the known names and two unknown ones, the other compares a side picture
 * with its mirrored twin.
 */
#include "frontend/BannerPicture.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {
namespace {

TEST(BannerPicture, DrawsEachPictureItNamesAndNothingForAnotherName) {
  struct Case {
    std::string_view picture;
    bool drawn;
    bool captioned;
  };
  const Case cases[] = {{BannerPicture::victoryTitle, true, true}, {BannerPicture::defeatTitle, true, true},
                        {BannerPicture::victorySide, true, false}, {BannerPicture::defeatSide, true, false},
                        {"banner/trophy", false, false},           {"", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(BannerPicture::draws(c.picture), c.drawn);
    BannerPicture picture(platform::Rect{100, 50, 400, 120});
    picture.picture = std::string(c.picture);
    // The caption is set in every case, so a side picture without the text has left it out, not
    // lacked it.
    picture.caption = "VICTORY";
    platform::DrawList list;
    picture.draw(list, {});
    EXPECT_EQ(!list.commands.empty(), c.drawn);
    bool captioned = false;
    for (const auto& command : list.commands) {
      const auto* text = std::get_if<platform::TextCommand>(&command);
      captioned = captioned || (text != nullptr && text->text == "VICTORY");
      // Everything stays inside the picture's rectangle (lines are checked by their ends).
      if (const auto* line = std::get_if<platform::LineCommand>(&command)) {
        // The rectangle starts at 100 and is 400 wide, hence the limit of 500.
        for (float x : {line->x1, line->x2}) EXPECT_TRUE(x >= 100 && x <= 500) << x;
      }
    }
    EXPECT_EQ(captioned, c.captioned);
  }
}

TEST(BannerPicture, TheMirroredSidePictureIsTheOtherWayRound) {
  BannerPicture left(platform::Rect{0, 0, 120, 80});
  BannerPicture right(platform::Rect{0, 0, 120, 80});
  left.picture = right.picture = std::string(BannerPicture::victorySide);
  right.mirrored = true;
  platform::DrawList a, b;
  left.draw(a, {});
  right.draw(b, {});
  // The loop pairs commands by index, so both pictures must issue the same number in the same
  // order.
  ASSERT_EQ(a.commands.size(), b.commands.size());
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    const auto* l = std::get_if<platform::LineCommand>(&a.commands[i]);
    const auto* r = std::get_if<platform::LineCommand>(&b.commands[i]);
    if (l == nullptr || r == nullptr) continue;
    // Mirroring turns x into width - x: an end at 30 on one side belongs at 90 on the other, with
    // y unchanged. The rectangles start at 0, so no offset comes in.
    EXPECT_FLOAT_EQ(l->x1, 120 - r->x1);
    EXPECT_FLOAT_EQ(l->y1, r->y1);
  }
}

}  // namespace
}  // namespace dojo::frontend
