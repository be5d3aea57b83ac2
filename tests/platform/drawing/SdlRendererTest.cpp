/*
 * Draws small command lists and compares the pixels that come out. Most tests share a fixture that
 * owns a 64x48 offscreen renderer, and its frame helper runs one complete frame and returns the
 * picture. Sprite names are resolved through a map the tests fill, so they can put files in a
 * temporary folder, rewrite them and watch what is drawn. The remaining tests need no screen: they
 * cover the renderer that only counts, the record of changed sprite files and the weather drawing,
 * whose output is checked as commands.
 */
#include "platform/drawing/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/drawing/FontCache.h"
#include "platform/drawing/NullRenderer.h"
#include "platform/drawing/PngCheck.h"
#include "platform/drawing/SpriteFiles.h"
#include "platform/helpers/Log.h"
#include "platform/ui/TextMeasurer.h"
#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

constexpr Color black{0, 0, 0, 255};
constexpr Color red{255, 0, 0, 255};
constexpr Color magenta{255, 0, 255, 255};

class SdlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookup reads the map when it is called, so a test may add files after SetUp and the
    // renderer still finds them. A name that is not in the map gives nullopt, which is how a
    // missing sprite is simulated.
    renderer = SdlRenderer::createOffscreen(
        64, 48, [this](std::string_view name) -> std::optional<std::filesystem::path> {
          auto it = files.find(std::string(name));
          if (it == files.end()) return std::nullopt;
          return it->second;
        });
    ASSERT_TRUE(renderer);
  }

  // Reads the pixels after any effects but before endFrame. A failed read is recorded as a test
  // failure, and a fresh 64x48 picture is returned so that the caller's pixel checks still have
  // something to index.
  PixelTexture frame(const DrawList& list, const ScreenEffects* effects = nullptr) {
    renderer->beginFrame(black);
    renderer->draw(list);
    if (effects) renderer->applyEffects(*effects);
    std::optional<PixelTexture> picture = renderer->readPixels();
    renderer->endFrame();
    EXPECT_TRUE(picture);
    return picture.value_or(PixelTexture(64, 48));
  }

  // Members are destroyed in reverse order, so the renderer goes first, while the map its lookup
  // reads and the folder still exist.
  test::TempFolder folder;
  std::map<std::string, std::filesystem::path> files;
  std::unique_ptr<SdlRenderer> renderer;
};

// How many pixels differ from `inside` within rect or from `outside` elsewhere.
int wrongPixels(const PixelTexture& picture, Rect rect, Color inside, Color outside) {
  int wrong = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // A pixel is tested by its whole coordinates, that is by its top left corner and not its
      // centre.
      Color expected = rect.contains(static_cast<float>(x), static_cast<float>(y)) ? inside : outside;
      wrong += !(picture.pixel(x, y) == expected);
    }
  }
  return wrong;
}

// Vertical stripes, so a sideways shift shows.
DrawList stripes() {
  DrawList list;
  for (int x = 0; x < 64; x += 8) {
    // Red is x * 4, from 0 up to 56 * 4 = 224, which still fits the 8-bit channel and gives each
    // stripe its own colour.
    list.add(
        FillRectCommand{{static_cast<float>(x), 0, 4, 48}, {static_cast<std::uint8_t>(x * 4), 200, 50, 255}});
  }
  list.add(CircleCommand{32, 24, 10, {255, 255, 255, 255}, true});
  return list;
}

TEST_F(SdlRendererTest, FilledRectCoversExactlyItsPixels) {
  DrawList list;
  list.add(FillRectCommand{{10, 10, 20, 10}, red});
  EXPECT_EQ(wrongPixels(frame(list), {10, 10, 20, 10}, red, black), 0);

  DrawList translucent;
  // White at alpha 128 over black gives 255 * 128 / 255 = 128; the tolerance of 2 leaves room for
  // rounding. The picture itself has to stay opaque.
  translucent.add(FillRectCommand{{0, 0, 64, 48}, {255, 255, 255, 128}});
  Color blended = frame(translucent).pixel(5, 5);
  EXPECT_NEAR(blended.r, 128, 2);
  EXPECT_EQ(blended.a, 255);
}

TEST_F(SdlRendererTest, ShapesLandWhereTheyAreDrawn) {
  DrawList list;
  // The thickness grows inwards: the outline spans columns 2 to 21, so both of those are red while
  // column 12 is untouched.
  list.add(OutlineRectCommand{{2, 2, 20, 20}, red, 2});
  list.add(LineCommand{30, 10, 60, 10, red, 6});  // a 30x6 quad from y 7 to 13
  list.add(CircleCommand{40, 34, 8, {255, 255, 255, 128}, true});
  PixelTexture picture = frame(list);
  EXPECT_EQ(picture.pixel(2, 12), red);
  EXPECT_EQ(picture.pixel(21, 12), red);
  EXPECT_EQ(picture.pixel(12, 12), black) << "an outline leaves its inside alone";
  EXPECT_EQ(picture.pixel(45, 8), red);
  EXPECT_EQ(picture.pixel(45, 12), red);
  EXPECT_EQ(picture.pixel(45, 15), black);
  EXPECT_NEAR(picture.pixel(40, 34).r, 128, 2) << "translucent shapes blend";
  // This point is 7 left of and 7 above the centre, about 9.9 away, so it lies in the circle's
  // bounding square but beyond its radius of 8.
  EXPECT_EQ(picture.pixel(33, 27), black) << "outside the circle";
}

TEST_F(SdlRendererTest, ClipsNestAndAnEmptyClipHidesEverything) {
  DrawList list;
  list.add(PushClipCommand{{0, 0, 40, 40}});
  list.add(PushClipCommand{{20, 20, 40, 40}});  // intersected: 20..40
  list.add(FillRectCommand{{0, 0, 64, 48}, red});
  list.add(PopClipCommand{});
  list.add(PopClipCommand{});
  EXPECT_EQ(wrongPixels(frame(list), {20, 20, 20, 20}, red, black), 0);

  DrawList hidden;
  // A clip of zero size must hide everything rather than count as no clip. The small rectangle
  // after the pop shows that drawing resumes.
  hidden.add(PushClipCommand{{10, 10, 0, 0}});
  hidden.add(FillRectCommand{{0, 0, 64, 48}, red});
  hidden.add(PopClipCommand{});
  hidden.add(FillRectCommand{{0, 0, 4, 4}, red});
  EXPECT_EQ(wrongPixels(frame(hidden), {0, 0, 4, 4}, red, black), 0);
}

TEST_F(SdlRendererTest, DistortionAtZeroCopiesThePictureUnchanged) {
  PixelTexture plain = frame(stripes());
  // The third value is not zero here, so this also shows that it changes nothing while the first
  // two are zero.
  ScreenEffects none{0, 0, 1.7f};
  EXPECT_EQ(frame(stripes(), &none).bytes(), plain.bytes());

  ScreenEffects distorted{1, 0, 1.7f};
  EXPECT_NE(frame(stripes(), &distorted).bytes(), plain.bytes());
  ScreenEffects flash{0, 1, 0};
  EXPECT_NE(frame(stripes(), &flash).bytes(), plain.bytes());
}

TEST_F(SdlRendererTest, SpritesLoadFromResourcesAndMissingOnesShowMagentaLoggedOnce) {
  PixelTexture green(4, 4, {0, 255, 0, 255});
  ASSERT_EQ(green.savePng(folder.path() / "green.png"), std::nullopt);
  files["sprites/green.png"] = folder.path() / "green.png";

  DrawList list;
  // The command names the sprite without an extension, whereas the lookup knows it as
  // sprites/green.png.
  list.add(SpriteCommand{"sprites/green", {}, {0, 0, 8, 8}, 0, {255, 255, 255, 255}, false});
  list.add(SpriteCommand{"sprites/absent", {}, {30, 30, 10, 10}, 0, {}, false});
  log::startCapture();
  // The same list is drawn twice so that the missing sprite is met twice; a single log line then
  // proves the message is not repeated with every frame.
  frame(list);
  PixelTexture picture = frame(list);
  EXPECT_EQ(picture.pixel(4, 4), (Color{0, 255, 0, 255}));
  EXPECT_EQ(picture.pixel(35, 35), magenta);
  EXPECT_EQ(picture.pixel(20, 20), black);
  int logged = 0;
  for (const LogLine& line : log::captured()) logged += line.text.find("sprites/absent") != std::string::npos;
  EXPECT_EQ(logged, 1);
  EXPECT_FALSE(log::capturedContains("sprites/green"));
  log::stopCapture();
}

TEST_F(SdlRendererTest, TextIsDrawnInsideItsMeasuredBox) {
  if (!FontCache::findSystemFont(FontStyle::Regular)) GTEST_SKIP() << "DejaVu Sans is not installed";
  TextSize box = renderer->textMeasurer().measure("Hit", 20);
  ASSERT_GT(box.width, 10);
  ASSERT_GT(box.height, 15);
  DrawList list;
  list.add(TextCommand{"Hit", 60, 4, 20, {255, 255, 255, 255}, TextAlign::Right});
  PixelTexture picture = frame(list);
  int lit = 0;
  int stray = 0;
  // With right alignment the x of 60 is the right edge, so the box starts at 60 minus the measured
  // width. The y of 4 is the top of the text, not its baseline.
  Rect expected{60 - box.width, 4, box.width, box.height};
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Any red above zero counts, so even a faint smoothed edge outside the box is a stray pixel.
      bool on = picture.pixel(x, y).r > 0;
      if (on) (expected.contains(static_cast<float>(x), static_cast<float>(y)) ? lit : stray) += 1;
    }
  }
  EXPECT_GT(lit, 20);
  EXPECT_EQ(stray, 0);
}

TEST_F(SdlRendererTest, ScreenshotIsTheFrameAsPng) {
  renderer->beginFrame(black);
  renderer->draw(stripes());
  std::filesystem::path shot = folder.path() / "shot.png";
  ASSERT_EQ(renderer->saveScreenshot(shot), std::nullopt);
  renderer->endFrame();
  EXPECT_EQ(checkPng(shot, 64, 48), std::nullopt);
  // checkPng returns nothing for a good picture and a text otherwise, so a true result means the
  // wrong size was noticed.
  EXPECT_TRUE(checkPng(shot, 1280, 720));

  // A frame with nothing but its background has one colour throughout, which checkPng has to
  // refuse as flat even though the size is right.
  renderer->beginFrame({20, 40, 60, 255});
  renderer->endFrame();
  ASSERT_EQ(renderer->saveScreenshot(shot), std::nullopt) << "after endFrame the last frame is read";
  std::optional<std::string> flat = checkPng(shot, 64, 48);
  ASSERT_TRUE(flat);
  EXPECT_NE(flat->find("flat"), std::string::npos);
}

TEST(NullRenderer, CountsEveryKindAndHasNoPicture) {
  NullRenderer renderer;
  DrawList list;
  list.add(FillRectCommand{});
  list.add(PushClipCommand{});
  list.add(TextCommand{});
  list.add(TextCommand{});
  list.add(PopClipCommand{});
  renderer.beginFrame();
  renderer.draw(list);
  renderer.endFrame();
  renderer.beginFrame();
  renderer.draw(list);
  // Each frame has five commands, two of them texts, so two frames give 10 commands and 4 texts. A
  // push and its pop add one clip together, hence 2. The second frame is counted although it has
  // not been ended.
  EXPECT_EQ(renderer.lastFrame().texts, 2u);
  EXPECT_EQ(renderer.total().texts, 4u);
  EXPECT_EQ(renderer.total().clips, 2u);
  EXPECT_EQ(renderer.total().commands, 10u);
  EXPECT_EQ(renderer.total().frames, 2u);
  EXPECT_TRUE(renderer.saveScreenshot("unused.png"));
}

// A picture the game rewrote (a custom track's waveform) is read again once reported; one not
// reported stays as first read.
TEST_F(SdlRendererTest, ARewrittenPictureIsReadAgainOnceReported) {
  const std::filesystem::path file = folder / "wave.png";
  auto write = [&file](Color colour) {
    const std::vector<std::uint8_t> png = PixelTexture(4, 4, colour).encodePng();
    // The temporary stream closes at the end of this statement, so the whole PNG is written before
    // the next frame is drawn.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  };
  files["wave.png"] = file;
  DrawList list;
  list.add(SpriteCommand{"wave.png", {}, {0, 0, 16, 16}, 0, {255, 255, 255, 255}, false});
  const Color blue{0, 0, 255, 255};

  write(red);
  EXPECT_EQ(frame(list).pixel(8, 8), red);
  write(blue);
  EXPECT_EQ(frame(list).pixel(8, 8), red) << "cached until reported";
  SpriteFiles::changed("wave.png");
  EXPECT_EQ(frame(list).pixel(8, 8), blue);
}

TEST(SpriteFiles, ReportsEachPathOnceAndEverythingWhenTooManyCame) {
  // The record of changes is shared by the whole program and other tests report to it too, so this
  // one measures from the current version instead of from zero.
  const std::uint64_t start = SpriteFiles::version();
  SpriteFiles::changed("a");
  SpriteFiles::changed("b");
  SpriteFiles::changed("a");
  SpriteFiles::Changes changes = SpriteFiles::since(start);
  EXPECT_FALSE(changes.all);
  EXPECT_EQ(changes.paths, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SpriteFiles::since(SpriteFiles::version()).paths.empty());

  const std::uint64_t before = SpriteFiles::version();
  // A thousand reports are more than the record lists one by one, so a caller has to look at the
  // all flag before relying on the paths.
  for (int i = 0; i < 1000; ++i) SpriteFiles::changed("p" + std::to_string(i));
  changes = SpriteFiles::since(before);
  EXPECT_TRUE(changes.all);
}

}  // namespace
}  // namespace dojo::platform

namespace dojo::platform {
namespace {

TEST_F(SdlRendererTest, APolygonBlendsItsCornerColoursAndSkipsCornersThatAreNotNumbers) {
  constexpr Color green{0, 255, 0, 255};
  DrawList list;
  // Colours belong to the corners in order. The centre of row 2 is 2.5 / 48, about 5 percent, of
  // the way down, so red is near 242 and green near 13, within the limits of 230 and 25.
  list.add(PolygonCommand{{{0, 0}, {64, 0}, {64, 48}, {0, 48}}, {red, red, green, green}});
  const PixelTexture picture = frame(list);
  EXPECT_GT(picture.pixel(32, 2).r, 230);  // near the red top
  EXPECT_LT(picture.pixel(32, 2).g, 25);
  EXPECT_GT(picture.pixel(32, 45).g, 230);  // near the green bottom
  const Color middle = picture.pixel(32, 24);
  EXPECT_NEAR(middle.r, 128, 20);
  EXPECT_NEAR(middle.g, 128, 20);
  DrawList broken;
  // Without the corner that is not a number only two are left, which enclose no area, so nothing
  // may be drawn.
  broken.add(PolygonCommand{{{0, 0}, {std::nanf(""), 0}, {64, 48}}, {red}});
  broken.add(PolygonCommand{{{0, 0}, {64, 0}}, {red}});  // two corners: no area
  EXPECT_EQ(wrongPixels(frame(broken), {}, black, black), 0);
}

TEST_F(SdlRendererTest, APictureMadeInMemoryIsDrawnByItsNameAndReplacedByAnother) {
  auto first = std::make_shared<PixelTexture>(4, 4, red);
  auto second = std::make_shared<PixelTexture>(4, 4, magenta);
  const Rect whole{0, 0, 64, 48};
  // Going back to the first picture shows that the name follows the latest PictureCommand, even
  // for a picture it has already stood for.
  for (const auto& [picture, colour] :
       {std::pair{first, red}, std::pair{second, magenta}, std::pair{first, red}}) {
    DrawList list;
    list.add(PictureCommand{"stage/test", picture});
    list.add(SpriteCommand{"stage/test", {}, whole, 0, {}, false});
    EXPECT_EQ(wrongPixels(frame(list), whole, colour, black), 0);
  }
}

TEST(ScreenWeather, DrawsEachEffectTheSameForTheSameMoment) {
  struct Case {
    const char* name;
    ScreenEffects effects;
    bool drawn;
  };
  ScreenEffects none;
  ScreenEffects rain;
  rain.rain = 1;
  ScreenEffects embers;
  embers.embers = 0.5f;
  ScreenEffects mist;
  mist.mist = 1;
  ScreenEffects lightning;
  lightning.lightning = 1;
  ScreenEffects vignette;
  vignette.vignette = 2;  // clamped
  // A strength that is not a number and an infinite time must give an empty list, not corners at
  // impossible places.
  ScreenEffects broken;
  broken.rain = std::nanf("");
  broken.time = INFINITY;
  const Case cases[] = {{"none", none, false},          {"rain", rain, true},
                        {"embers", embers, true},       {"mist", mist, true},
                        {"lightning", lightning, true}, {"vignette", vignette, true},
                        {"not a number", broken, false}};
  for (const Case& c : cases) {
    DrawList first;
    DrawList again;
    // Two calls with equal effects fill separate lists, so state or randomness carried over
    // between calls would show up as differing points.
    drawWeather(c.effects, 1280, 720, first);
    drawWeather(c.effects, 1280, 720, again);
    EXPECT_EQ(!first.commands.empty(), c.drawn) << c.name;
    EXPECT_EQ(first.commands.size(), again.commands.size()) << c.name;
    for (std::size_t i = 0; i < first.commands.size(); ++i) {
      const auto* a = std::get_if<PolygonCommand>(&first.commands[i]);
      const auto* b = std::get_if<PolygonCommand>(&again.commands[i]);
      // Either both commands are polygons or neither is, so b can be dereferenced wherever a can.
      ASSERT_EQ(a == nullptr, b == nullptr) << c.name;
      if (a == nullptr) continue;  // the vignette is a baked picture
      EXPECT_EQ(a->points, b->points) << c.name;
      for (const Vec2& p : a->points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.name;
    }
  }
}

}  // namespace
}  // namespace dojo::platform
