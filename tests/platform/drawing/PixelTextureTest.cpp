/*
 * Saves small pictures as PNG files in a temporary folder, loads them back, and checks the pixels,
 * the alpha lookup and the reasons given on failure. savePng and checkPng return nothing on
 * success and a text otherwise, so std::nullopt is the good result throughout.
 */
#include "platform/drawing/PixelTexture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/drawing/PngCheck.h"
#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

// Columns left of w / 2, rounded down, have alpha 0 but keep their colours: for width 9 these are
// columns 0 to 3.
PixelTexture gradient(int w, int h) {
  PixelTexture picture(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      picture.setPixel(x, y,
                       {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30), 7,
                        static_cast<std::uint8_t>(x < w / 2 ? 0 : 255)});
    }
  }
  return picture;
}

TEST(PixelTexture, PngRoundTripKeepsEveryPixelAndAlpha) {
  test::TempFolder folder;
  PixelTexture original = gradient(9, 5);
  ASSERT_EQ(original.savePng(folder.path() / "g.png"), std::nullopt);
  std::optional<PixelTexture> loaded = PixelTexture::loadPng(folder.path() / "g.png");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), 9);
  EXPECT_EQ(loaded->height(), 5);
  // Comparing raw bytes also covers the colours under transparent pixels, which a save must not
  // wipe.
  EXPECT_EQ(loaded->bytes(), original.bytes());
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "g.png.partial"));

  // Left half transparent, right half opaque: the image-button hit test.
  EXPECT_FLOAT_EQ(loaded->alphaAt(0.1f, 0.5f), 0.0f);
  // Coordinates are fractions of the size: 0.9 of 9 columns falls in the last, opaque one.
  EXPECT_FLOAT_EQ(loaded->alphaAt(0.9f, 0.5f), 1.0f);
  EXPECT_FLOAT_EQ(loaded->alphaAt(1.0f, 1.0f), 1.0f) << "the far edge is inside";
  EXPECT_FLOAT_EQ(loaded->alphaAt(1.5f, 0.5f), 0.0f) << "outside is transparent";
}

TEST(PixelTexture, BrokenOrMissingFilesGiveAReason) {
  test::TempFolder folder;
  // The file begins with the real PNG signature, so looking at the first bytes is not enough to
  // reject it.
  std::ofstream(folder.path() / "broken.png") << "\x89PNG\r\n\x1a\n not really";
  for (const char* name : {"broken.png", "missing.png"}) {
    std::string error;
    EXPECT_FALSE(PixelTexture::loadPng(folder.path() / name, &error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_NE(PixelTexture().savePng(folder.path() / "empty.png"), std::nullopt);
  EXPECT_NE(gradient(2, 2).savePng(folder.path() / "no_such_folder" / "x.png"), std::nullopt);
}

TEST(PngCheck, AcceptsOnlyTheRightSizeWithMoreThanOneColour) {
  test::TempFolder folder;
  ASSERT_EQ(gradient(8, 6).savePng(folder.path() / "varied.png"), std::nullopt);
  // The right size but a single colour, so just the colour check can refuse it.
  ASSERT_EQ(PixelTexture(8, 6, {30, 30, 30, 255}).savePng(folder.path() / "flat.png"), std::nullopt);

  EXPECT_EQ(checkPng(folder.path() / "varied.png", 8, 6), std::nullopt);
  std::optional<std::string> flat = checkPng(folder.path() / "flat.png", 8, 6);
  ASSERT_TRUE(flat);
  EXPECT_NE(flat->find("flat"), std::string::npos);
  // The same file passed above with its true size, so the size alone causes this refusal.
  std::optional<std::string> wrongSize = checkPng(folder.path() / "varied.png", 1280, 720);
  ASSERT_TRUE(wrongSize);
  EXPECT_NE(wrongSize->find("8x6, expected 1280x720"), std::string::npos) << *wrongSize;
  EXPECT_TRUE(checkPng(folder.path() / "absent.png", 8, 6));
}

}  // namespace
}  // namespace dojo::platform
