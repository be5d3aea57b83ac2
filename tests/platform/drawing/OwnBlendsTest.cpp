/*
 * Draws the same lists twice, once with SDL's blending and once with the renderer's ownBlends
 * option, and compares the two pictures pixel by pixel. cases() builds the lists, drawn() renders
 * one of them offscreen and returns its bytes, and the test counts the pixels that differ. SDL's
 * picture is the reference, so no expected colours are written down here. A case tolerates no
 * difference unless it sets seamPixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/drawing/SdlRenderer.h"

namespace dojo::platform {
namespace {

constexpr int width = 97;
constexpr int height = 61;

// Stripes of several colours, some translucent over a translucent clear, so every blend meets
// varied pixels and alphas below it.
void background(DrawList& list) {
  // Each step of six pixels has three opaque columns, two translucent ones and one left bare,
  // where the clear shows through. x stops at 96, so v reaches 192 at most and fits a byte.
  for (int x = 0; x < width; x += 6) {
    const auto v = static_cast<std::uint8_t>(x * 2);
    list.add(FillRectCommand{{static_cast<float>(x), 0, 3, height},
                             {v, static_cast<std::uint8_t>(255 - v), 90, 255}});
    list.add(FillRectCommand{{static_cast<float>(x) + 3, 0, 2, height}, {200, v, 30, 140}});
  }
}

// Columns 0 to 2 are fully transparent, and the others take scattered alphas: the last pixel has
// (12 * 37 + 6 * 11) % 256 = 254. Scaling therefore meets sharp alpha edges as well as smooth
// colour.
std::shared_ptr<PixelTexture> gradientPicture() {
  auto p = std::make_shared<PixelTexture>(13, 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x)
      p->setPixel(x, y,
                  {static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 36), 120,
                   static_cast<std::uint8_t>(x < 3 ? 0 : (x * 37 + y * 11) % 256)});
  return p;
}

// Corners run once round an ellipse 0.7 times as high as wide, without repeating the first at the
// end. They are convex and in order, so they can be filled as a fan.
std::vector<Vec2> ring(float cx, float cy, float r, int corners) {
  std::vector<Vec2> points;
  for (int i = 0; i < corners; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(corners);
    points.push_back({cx + r * std::cos(a), cy + r * 0.7f * std::sin(a)});
  }
  return points;
}

// One frame to draw both ways: the clear colour, then the list, then the effects.
struct Case {
  const char* name;
  DrawList list;
  ScreenEffects effects;
  Color clear{0, 0, 0, 255};
  // SDL blends a pixel twice where two triangles of a translucent fan both claim it (single
  // pixels along a diagonal); blended in one pass they are blended once. Nothing else may differ.
  int seamPixels = 0;
};

std::vector<Case> cases() {
  std::vector<Case> all;
  auto add = [&all](const char* name, auto fill, ScreenEffects effects = {}, Color clear = {0, 0, 0, 255}) {
    Case c{name, {}, effects, clear};
    // The stripes must go in before the case's own commands, or these would blend over a plain
    // clear.
    background(c.list);
    fill(c.list);
    all.push_back(std::move(c));
  };
  add("translucent fills, fractional, off the edges, thinner than a pixel", [](DrawList& l) {
    // The alphas in this case include the extremes 0, 1 and 254, where a rounding difference
    // between the two ways is easiest to miss.
    l.add(FillRectCommand{{0, 0, width, height}, {255, 255, 255, 17}});
    l.add(FillRectCommand{{10.7f, 5.2f, 30.6f, 20.9f}, {30, 200, 250, 128}});
    l.add(FillRectCommand{{-12.5f, -3.3f, 40, 30}, {250, 10, 10, 201}});
    l.add(FillRectCommand{{80.2f, 50.5f, 40, 30}, {0, 0, 0, 1}});
    l.add(FillRectCommand{{40.2f, 30.5f, 0.4f, 0.6f}, {90, 80, 70, 254}});
    l.add(FillRectCommand{{5, 40, 60, 8}, {90, 80, 70, 0}});
  });
  add("fills inside nested clips", [](DrawList& l) {
    l.add(PushClipCommand{{5.5f, 4, 50, 40}});
    // The two clips overlap from x 20 to 55.5 and y 10 to 44. The second fill comes after one pop,
    // so it runs with just the outer clip in force.
    l.add(PushClipCommand{{20, 10, 60, 60}});
    l.add(FillRectCommand{{0, 0, width, height}, {10, 250, 40, 99}});
    l.add(PopClipCommand{});
    l.add(FillRectCommand{{0, 0, width, height}, {200, 20, 240, 60}});
    l.add(PopClipCommand{});
  });
  add("pictures scaled up, down, tinted, clipped and off the edge",
      [](DrawList& l) {
        // Sprites refer to the picture by this key, so it comes ahead of them in the list.
        l.add(PictureCommand{"test/gradient", gradientPicture()});
        l.add(SpriteCommand{"test/gradient", {}, {0, 0, width, height}, 0, {255, 255, 255, 114}, false});
        l.add(
            SpriteCommand{"test/gradient", {}, {3.6f, 20.2f, 50.5f, 13.9f}, 0, {255, 255, 255, 255}, false});
        l.add(SpriteCommand{"test/gradient", {}, {60, 2, 9, 4}, 0, {255, 128, 40, 200}, false});
        // The target has the picture's own 13 by 7 size at whole pixels, so this one is tinted
        // without being scaled.
        l.add(SpriteCommand{"test/gradient", {}, {70, 30, 13, 7}, 0, {120, 255, 255, 255}, false});
        // The source rectangle picks 8 by 5 pixels from inside the picture, while the sprites with
        // an empty one name no part of it.
        l.add(SpriteCommand{"test/gradient", {2, 1, 8, 5}, {40, 40, 33, 17}, 0, {255, 255, 255, 77}, false});
        l.add(SpriteCommand{"test/gradient", {}, {80, 50, 40, 30}, 0, {255, 255, 255, 150}, false});
        l.add(PushClipCommand{{10, 10, 30, 30}});
        l.add(SpriteCommand{"test/gradient", {}, {0, 0, 60, 40}, 0, {255, 255, 255, 90}, false});
        l.add(SpriteCommand{"test/gradient", {}, {12, 12, 20, 20}, 0, {255, 255, 255, 0}, false});
        l.add(PopClipCommand{});
        // Every pixel has alpha 255, so this picture covers what lies below it instead of mixing.
        // It is drawn at its own size, scaled, and scaled with a tint.
        auto opaque = std::make_shared<PixelTexture>(9, 5);
        for (int i = 0; i < 45; ++i)
          opaque->setPixel(i % 9, i / 9,
                           {static_cast<std::uint8_t>(i * 5), 40, static_cast<std::uint8_t>(250 - i), 255});
        l.add(PictureCommand{"test/opaque", opaque});
        l.add(SpriteCommand{"test/opaque", {}, {50, 40, 9, 5}, 0, {255, 255, 255, 255}, false});
        l.add(SpriteCommand{"test/opaque", {}, {20.5f, 44, 30, 11}, 0, {255, 255, 255, 255}, false});
        l.add(SpriteCommand{"test/opaque", {}, {70, 44, 18, 10}, 0, {200, 255, 255, 255}, false});
      },
      {}, {10, 20, 30, 128});
  add("translucent shapes with corner colours, clipped and off the edge", [](DrawList& l) {
    l.add(PolygonCommand{ring(40, 30, 35, 16), {{255, 255, 255, 140}}});
    // Seven corners with four colours: the list may be shorter than the corners, and both ways
    // must colour the remaining ones alike.
    l.add(PolygonCommand{ring(70.3f, 20.6f, 25.2f, 7),
                         {{255, 0, 0, 46}, {0, 255, 0, 90}, {0, 0, 255, 200}, {255, 255, 0, 10}}});
    l.add(PolygonCommand{ring(-5, 55, 30, 32), {{30, 60, 90, 128}}});
    l.add(CircleCommand{50.5f, 30.5f, 20.3f, {250, 200, 10, 77}, true});
    l.add(PushClipCommand{{20, 20, 30, 20}});
    l.add(CircleCommand{30, 30, 25, {20, 200, 210, 160}, true});
    l.add(PolygonCommand{ring(40, 30, 15, 6), {{0, 0, 0, 0}}});
    l.add(PopClipCommand{});
  });
  add("opaque shapes of one colour and of many, thin, tiny and off the edge", [](DrawList& l) {
    l.add(PolygonCommand{ring(40, 30, 35, 40), {{250, 240, 10, 255}}});
    l.add(PolygonCommand{ring(70.7f, 45.2f, 22.6f, 9), {{10, 20, 255, 255}}});
    l.add(PolygonCommand{ring(10, 10, 2.4f, 12), {{0, 255, 0, 255}}});
    l.add(PolygonCommand{{{5, 50}, {90.5f, 52.2f}, {91, 53}, {50, 53.7f}, {4.6f, 51}}, {{255, 0, 0, 255}}});
    l.add(PolygonCommand{ring(-10.5f, 30.3f, 30, 20), {{90, 0, 90, 255}}});
    l.add(PolygonCommand{ring(60, 15, 14, 6), {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}});
    l.add(CircleCommand{80.3f, 10.8f, 15.5f, {250, 250, 250, 255}, true});
    l.add(PushClipCommand{{30, 5, 25, 30}});
    l.add(CircleCommand{40, 20, 18, {20, 90, 30, 255}, true});
    l.add(PopClipCommand{});
  });
  add("shapes of three and four corners, slanted: thick lines, corner colours, clipped", [](DrawList& l) {
    l.add(LineCommand{5.5f, 3.2f, 90.1f, 57.7f, {250, 240, 10, 255}, 4});
    l.add(LineCommand{80.3f, 2, 12.6f, 50.4f, {20, 200, 240, 120}, 7.5f});
    // A slanted sliver 1.6 pixels wide, fading from alpha 190 at one end to 0 at the other.
    l.add(
        PolygonCommand{{{10, 40}, {11.6f, 40}, {4.4f, 2.3f}, {2.8f, 2.3f}},
                       {{200, 215, 255, 190}, {200, 215, 255, 190}, {200, 215, 255, 0}, {200, 215, 255, 0}}});
    l.add(PolygonCommand{{{30.2f, 5.7f}, {70.9f, 20.1f}, {44.4f, 58.8f}},
                         {{255, 0, 0, 90}, {0, 255, 0, 200}, {0, 0, 255, 30}}});
    l.add(PolygonCommand{{{60, 30}, {95.5f, 36.2f}, {90, 60.5f}, {55.3f, 52}},
                         {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}}});
    l.add(PolygonCommand{{{-8, 10}, {20, -6}, {25, 18}}, {{90, 0, 90, 255}}});
    l.add(PushClipCommand{{20, 20, 30, 20}});
    l.add(PolygonCommand{{{15, 15}, {60, 22}, {52, 48}, {18, 41}}, {{10, 90, 250, 140}}});
    l.add(PopClipCommand{});
    // Upright rectangles with colours from top to bottom, and of one colour (which SDL fills by
    // its own rule).
    l.add(PolygonCommand{{{60.4f, 3.3f}, {93.8f, 3.3f}, {93.8f, 28.6f}, {60.4f, 28.6f}},
                         {{250, 20, 20, 255}, {250, 20, 20, 255}, {20, 20, 250, 255}, {20, 20, 250, 255}}});
    l.add(PolygonCommand{{{2.2f, 44.7f}, {30.9f, 44.7f}, {30.9f, 59.1f}, {2.2f, 59.1f}},
                         {{250, 250, 20, 200}, {250, 250, 20, 200}, {20, 250, 250, 40}, {20, 250, 250, 40}}});
    // One colour at fractional edges, then in the next rectangle at whole ones, so edge rounding
    // is tested both with and without a fraction.
    l.add(
        PolygonCommand{{{3.5f, 30.5f}, {40.2f, 30.5f}, {40.2f, 38.9f}, {3.5f, 38.9f}}, {{90, 250, 90, 100}}});
    l.add(PolygonCommand{{{50, 5}, {70, 5}, {70, 12}, {50, 12}}, {{250, 250, 250, 255}}});
  });
  for (int seed = 1; seed <= 40; ++seed) {
    // Random convex fans: corners around an ellipse at uneven angles, either way round.
    add("random fans", [seed](DrawList& l) {
      // An xorshift generator stuck at zero would stay there. A nonzero seed times an odd number
      // is never zero in 32 bits, so each seed gives its own repeatable sequence.
      std::uint32_t h = static_cast<std::uint32_t>(seed) * 2654435761u;
      auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        // The result runs from 0 to 0.9999 and never reaches 1, so corners below stays between 5
        // and 34.
        return static_cast<float>(h % 10000) / 10000.0f;
      };
      const int corners = 5 + static_cast<int>(next() * 30);
      // Declarators are evaluated from left to right, so the order of these draws is fixed.
      // Reordering them changes every random fan. The centre lies in the frame, but the radii, up
      // to 62 and 42, often carry the shape past its edges.
      const float cx = next() * width, cy = next() * height, rx = 2 + next() * 60, ry = 2 + next() * 40;
      std::vector<float> angles;
      for (int i = 0; i < corners; ++i) angles.push_back(next() * 6.2831f);
      // Sorted angles keep the corners in order round the ellipse; unsorted, the outline would
      // cross itself and not be convex.
      std::sort(angles.begin(), angles.end());
      if (seed % 2 == 0) std::reverse(angles.begin(), angles.end());
      std::vector<Vec2> points;
      for (float a : angles) points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
      // Every third seed is opaque. For the others the largest value is 30 + 40 * 5 = 230, which
      // still fits a byte.
      const auto alpha = static_cast<std::uint8_t>(seed % 3 == 0 ? 255 : 30 + seed * 5);
      std::vector<Color> colours{{static_cast<std::uint8_t>(seed * 6), 128, 200, alpha}};
      // Every other fan blends colours from corner to corner.
      for (int i = 1; seed % 2 == 1 && i < corners; ++i)
        colours.push_back({static_cast<std::uint8_t>(next() * 255), static_cast<std::uint8_t>(next() * 255),
                           static_cast<std::uint8_t>(next() * 255),
                           alpha == 255 ? alpha : static_cast<std::uint8_t>(next() * 255)});
      l.add(PolygonCommand{points, colours});
    });
    // Opaque fans keep the allowance of zero, since painting a pixel twice with an opaque colour
    // changes nothing. This must follow add, which puts the case at the back.
    if (seed % 3 != 0) all.back().seamPixels = 12;
  }
  {
    // A frame that opens with an opaque picture over all of it (the clear never shows), and one
    // whose first picture leaves a strip of the clear to see.
    auto whole = std::make_shared<PixelTexture>(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        whole->setPixel(x, y, {static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 4), 77, 255});
    // With 0 the picture covers the frame; with 9 the last nine columns keep the translucent
    // clear.
    for (const float cut : {0, 9}) {
      // Built without add, whose stripes would come before the picture and stop it from being the
      // first thing drawn.
      Case c{"a picture over the whole frame first", {}, {}, {10, 20, 30, 128}};
      c.list.add(PictureCommand{"test/whole", whole});
      c.list.add(SpriteCommand{"test/whole", {}, {0, 0, width - cut, height}, 0, {}, false});
      c.list.add(FillRectCommand{{10.5f, 8, 30, 20}, {250, 10, 10, 140}});
      all.push_back(std::move(c));
    }
  }
  ScreenEffects storm;
  storm.distortion = 0.8f;
  storm.scanlines = 0.5f;
  // The time is a set value, not a clock reading, so both renderings get the same moment of the
  // effects.
  storm.time = 2.3f;
  storm.rain = 0.5f;
  storm.lightning = 0.4f;
  add(
      "distortion, scanlines and weather over the frame",
      [](DrawList& l) {
        l.add(CircleCommand{30, 30, 20, {250, 250, 250, 255}, true});
      },
      storm);
  return all;
}

// Returns the frame's bytes, four per pixel, or an empty vector when no renderer could be made or
// the pixels could not be read. Each call makes its own renderer, so nothing carries over from one
// way of blending to the other.
std::vector<std::uint8_t> drawn(const Case& c, bool ownBlends) {
  SdlRendererOptions options;
  options.ownBlends = ownBlends;
  auto renderer = SdlRenderer::createOffscreen(width, height, nullptr, options);
  if (!renderer) return {};
  renderer->beginFrame(c.clear);
  renderer->draw(c.list);
  renderer->applyEffects(c.effects);
  // Read after the effects, so that they are compared too, and before endFrame closes the frame.
  auto picture = renderer->readPixels();
  renderer->endFrame();
  return picture ? picture->bytes() : std::vector<std::uint8_t>{};
}

TEST(OwnBlends, GiveTheVeryPixelsSdlDraws) {
  for (const Case& c : cases()) {
    const std::vector<std::uint8_t> sdl = drawn(c, false);
    const std::vector<std::uint8_t> own = drawn(c, true);
    // An empty reference, meaning that drawing failed, stops the test here instead of passing with
    // nothing compared.
    ASSERT_EQ(sdl.size(), static_cast<std::size_t>(width * height * 4)) << c.name;
    int differing = 0;
    // Steps by whole pixels: one that differs in several channels counts once, which is the unit
    // seamPixels is given in.
    for (std::size_t i = 0; i < sdl.size(); i += 4)
      differing += !std::equal(sdl.begin() + static_cast<std::ptrdiff_t>(i),
                               sdl.begin() + static_cast<std::ptrdiff_t>(i + 4),
                               own.begin() + static_cast<std::ptrdiff_t>(i));
    EXPECT_LE(differing, c.seamPixels) << c.name;
  }
}

}  // namespace
}  // namespace dojo::platform
