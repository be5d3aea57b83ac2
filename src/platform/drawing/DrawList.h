// A frame's drawing as plain commands: game code and interface controls append, a renderer
// (SDL or null) consumes. Coordinates are in pixels of the logical screen, y down.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/drawing/Vec2.h"

namespace dojo::platform {

class PixelTexture;

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

// The colour with its alpha scaled by a factor 0..1 (rounded to the nearest step).
inline Color withAlpha(Color color, float alpha) {
  const float a = std::clamp(static_cast<float>(color.a) * alpha, 0.0f, 255.0f);
  color.a = static_cast<std::uint8_t>(std::lround(a));
  return color;
}

// From a (t = 0) to b (t = 1), every channel; t is clamped and a non-number counts as 0.
inline Color mix(Color a, Color b, float t) {
  t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
  auto channel = [t](std::uint8_t from, std::uint8_t to) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * t));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// As mix, keeping a's alpha.
inline Color mixRgb(Color a, Color b, float t) {
  Color c = mix(a, b, t);
  c.a = a.a;
  return c;
}

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TextAlign { Left, Center, Right };

struct FillRectCommand {
  Rect rect;
  Color color;
};
struct OutlineRectCommand {
  Rect rect;
  Color color;
  float thickness = 1;
};
struct LineCommand {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Color color;
  float thickness = 1;
};
struct CircleCommand {
  float x = 0, y = 0, radius = 0;
  Color color;
  bool filled = true;
};
// A picture from the resources ("sprites/fighter" without extension); an empty source rect
// means the whole picture. Rotation in degrees about the destination's centre.
struct SpriteCommand {
  std::string path;
  Rect source;
  Rect destination;
  float rotation = 0;
  Color tint;
  bool flipX = false;
};
struct TextCommand {
  std::string text;
  float x = 0, y = 0;  // anchor: left/centre/right of the top edge, by align
  float size = 24;     // pixel height
  Color color;
  TextAlign align = TextAlign::Left;
};
// A filled convex polygon, corners in order; a colour per corner blends across the inside (one
// colour, or a list shorter than the corners, paints the rest with the last one).
struct PolygonCommand {
  std::vector<Vec2> points;
  std::vector<Color> colors;
};
// Names a picture made in memory (baked once by game code) for the sprite commands that follow:
// a SpriteCommand whose path is the name draws it. The renderer keeps it by name and uploads it
// again only when a different picture comes under that name.
struct PictureCommand {
  std::string name;
  std::shared_ptr<const PixelTexture> picture;
};
// Restricts the commands up to the matching PopClip to a rectangle (scroll views).
struct PushClipCommand {
  Rect rect;
};
struct PopClipCommand {};

using DrawCommand =
    std::variant<FillRectCommand, OutlineRectCommand, LineCommand, CircleCommand, SpriteCommand, TextCommand,
                 PushClipCommand, PopClipCommand, PolygonCommand, PictureCommand>;

// Commands in painter's order; layers are drawn in ascending order (world, then interface).
struct DrawList {
  std::vector<DrawCommand> commands;
  void add(DrawCommand command) { commands.push_back(std::move(command)); }
  void clear() { commands.clear(); }
};

}  // namespace dojo::platform
