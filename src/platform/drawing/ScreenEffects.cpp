/*
 * Times a fading flash and turns weather strengths into draw commands. The weather keeps no
 * particles: each drop or spark is computed afresh from its index and the time, and only the mist
 * and vignette pictures are kept between calls. drawWeather limits the strengths to 0..1 and adds
 * its layers back to front, from mist to vignette.
 */
#include "platform/drawing/ScreenEffects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <memory>
#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelTexture.h"

namespace dojo::platform {

void ScanlineFlash::trigger(float duration) {
  // A new trigger replaces a flash still running, and a negative duration gives no flash.
  duration_ = std::max(duration, 0.0f);
  remaining_ = duration_;
}

void ScanlineFlash::update(float dt) { remaining_ = std::max(remaining_ - std::max(dt, 0.0f), 0.0f); }

// The test avoids 0 / 0 before any trigger. After trigger(2) and update(0.5) the strength is 1.5 /
// 2 = 0.75.
float ScanlineFlash::strength() const { return duration_ > 0 ? remaining_ / duration_ : 0.0f; }

}  // namespace dojo::platform

namespace dojo::platform {

namespace {

// Infinity counts as 0 like NaN, so a broken strength switches its effect off instead of fully on.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// A fixed pseudo-random 0..1 per index and salt: the weather is a pattern moved by time, not a
// draw, so the same moment always looks the same.
float hashed(int index, int salt) {
  // Unsigned so that overflow wraps, where signed overflow would be undefined. Each property of a
  // drop or spark uses its own salt; sharing one would tie, say, speed to position.
  std::uint32_t h =
      static_cast<std::uint32_t>(index) * 0x9E3779B1u + static_cast<std::uint32_t>(salt) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float wrap(float v, float span) {
  const float r = std::fmod(v, span);
  // fmod keeps the sign of v: wrapping -30 into a span of 100 gives -30, then 70.
  return r < 0 ? r + span : r;
}

void quad(DrawList& list, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) {
  list.add(PolygonCommand{{a, b, c, d}, {ca, cb, cc, cd}});
}

void rain(DrawList& list, float strength, float time, float w, float h) {
  // Strength changes only how many indexes are drawn, so a strengthening rain adds drops without
  // moving those already falling.
  const int drops = static_cast<int>(260 * strength);
  // Reaches 190 at full strength, within a byte.
  const Color head{200, 215, 255, static_cast<std::uint8_t>(150 * strength + 40)};
  const Color tail = withAlpha(head, 0);
  for (int i = 0; i < drops; ++i) {
    const float speed = 900 + 500 * hashed(i, 1);
    const float length = 18 + 26 * hashed(i, 2);
    // The range runs from -100 to w + 100, and y from -40 to h + 40, so a drop's head jumps back
    // to the start while off screen.
    const float x = wrap(hashed(i, 3) * (w + 200) - time * speed * 0.18f, w + 200) - 100;
    const float y = wrap(hashed(i, 4) * (h + 80) + time * speed, h + 80) - 40;
    const float dx = -0.18f * length;
    quad(list, {x, y}, {x + 1.6f, y}, {x + 1.6f + dx, y - length}, {x + dx, y - length}, head, head, tail,
         tail);
  }
}

void embers(DrawList& list, float strength, float time, float w, float h) {
  const int sparks = static_cast<int>(70 * strength);
  for (int i = 0; i < sparks; ++i) {
    const float rise = 40 + 60 * hashed(i, 5);
    const float x =
        wrap(hashed(i, 6) * w + 30 * std::sin(time * (0.7f + hashed(i, 7)) + 6.28f * hashed(i, 8)), w);
    // Subtracted from h because y grows downwards: the spark climbs from the bottom edge and
    // starts again there after reaching the top.
    const float y = h - wrap(hashed(i, 9) * h + time * rise, h);
    const float r = 1.5f + 2.5f * hashed(i, 10);
    // One 0..1 pulse drives both green and alpha, so a spark turns yellower as it brightens.
    const float glow = 0.5f + 0.5f * std::sin(time * 5 + 6.28f * hashed(i, 11));
    const Color c{255, static_cast<std::uint8_t>(140 + 80 * glow), 60,
                  static_cast<std::uint8_t>(255 * strength * (0.45f + 0.55f * glow))};
    quad(list, {x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}, c, c, c, c);
  }
}

// One band of mist, clear at its top and bottom edges, baked once: a blended copy of it costs a
// fraction of shading the gradient corner by corner.
std::shared_ptr<const PixelTexture> mistPicture() {
  static const std::shared_ptr<const PixelTexture> picture = [] {
    constexpr int w = 64, h = 64;
    auto p = std::make_shared<PixelTexture>(w, h);
    for (int y = 0; y < h; ++y) {
      // Rises from near 0 at the edges to near 1 in the middle: row 0 gives 0.016 and alpha 2, row
      // 31 gives 0.984 and alpha 108.
      const float t = 1 - std::fabs((static_cast<float>(y) + 0.5f) / (h / 2.0f) - 1);
      for (int x = 0; x < w; ++x)
        p->setPixel(x, y, {225, 232, 240, static_cast<std::uint8_t>(std::lround(110 * t))});
    }
    return p;
  }();
  return picture;
}

void mist(DrawList& list, float strength, float time, float w, float h) {
  static const std::string name = "effects/mist";
  list.add(PictureCommand{name, mistPicture()});
  // Soft bands drifting in the lower half, each thickening and thinning on its own slow wave.
  for (int i = 0; i < 4; ++i) {
    // Centres lie 0.12 of the height apart and each band reaches at least 0.10 to either side, so
    // neighbours overlap without gaps.
    const float y = h * (0.45f + 0.12f * static_cast<float>(i));
    const float thick = h * (0.10f + 0.05f * hashed(i, 12));
    const float drift = 0.5f + 0.5f * std::sin(time * (0.15f + 0.1f * hashed(i, 13)) + static_cast<float>(i));
    // Swings between half and full strength, so no band disappears while there is mist.
    const auto alpha = static_cast<std::uint8_t>(std::lround(255 * strength * (0.5f + 0.5f * drift)));
    list.add(SpriteCommand{name, {}, {0, y - thick, w, 2 * thick}, 0, {255, 255, 255, alpha}, false});
  }
}

// The dark edges, baked once per picture size into a picture a quarter of the size (scaled up
// when drawn): one blended copy costs far less than shading the edges corner by corner.
std::shared_ptr<const PixelTexture> vignettePicture(int w, int h) {
  static std::shared_ptr<const PixelTexture> cached;
  const int pw = std::max(1, w / 4);
  const int ph = std::max(1, h / 4);
  // Only the latest size is kept; another size bakes a new picture in its place, while holders of
  // the old pointer keep theirs alive.
  if (cached && cached->width() == pw && cached->height() == ph) return cached;
  auto picture = std::make_shared<PixelTexture>(pw, ph);
  const float edge = static_cast<float>(std::min(pw, ph)) * 0.28f;
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      const float d = static_cast<float>(std::min(std::min(x, pw - 1 - x), std::min(y, ph - 1 - y)));
      // At 1280 by 720 the picture is 320 by 180 and edge is 50.4: the border has alpha 200, 25
      // pixels in it is 51, and from 51 pixels on it is 0. Squaring makes the darkness drop fast
      // near the border.
      const float a = std::clamp(1 - d / edge, 0.0f, 1.0f);
      picture->setPixel(x, y, {0, 0, 0, static_cast<std::uint8_t>(std::lround(200 * a * a))});
    }
  }
  cached = picture;
  return cached;
}

void vignette(DrawList& list, float strength, float w, float h) {
  static const std::string name = "effects/vignette";
  list.add(PictureCommand{name, vignettePicture(static_cast<int>(w), static_cast<int>(h))});
  list.add(SpriteCommand{
      name, {}, {0, 0, w, h}, 0, {255, 255, 255, static_cast<std::uint8_t>(255 * strength)}, false});
}

}  // namespace

void drawWeather(const ScreenEffects& effects, float width, float height, DrawList& list) {
  // The negated comparisons catch NaN sizes, and infinite ones would turn positions into NaN in
  // wrap.
  if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) return;
  const float time = std::isfinite(effects.time) ? effects.time : 0.0f;
  if (const float m = unit(effects.mist); m > 0) mist(list, m, time, width, height);
  if (const float r = unit(effects.rain); r > 0) rain(list, r, time, width, height);
  if (const float e = unit(effects.embers); e > 0) embers(list, e, time, width, height);
  if (const float l = unit(effects.lightning); l > 0) {
    // Capped at 200, so the scene still shows through a full flash.
    const Color c{235, 240, 255, static_cast<std::uint8_t>(200 * l)};
    quad(list, {0, 0}, {width, 0}, {width, height}, {0, height}, c, c, c, c);
  }
  if (const float v = unit(effects.vignette); v > 0) vignette(list, v, width, height);
}

}  // namespace dojo::platform
