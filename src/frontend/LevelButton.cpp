/*
 * Draws a level's tile from plain shapes, with the level number choosing the palette and the sun's
 * height. drawSelf() works from back to front: plate, cover, number and title, then the lock
 * overlay and the frame. Colours of the plate, cover and texts pass through shade(), which is
 * where a locked tile loses its colour. Lock and choice are independent flags set from outside,
 * and drawing only reads them.
 */
#include "frontend/LevelButton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace dojo::frontend {

namespace {

using platform::Color;
using platform::Rect;

// Sky top, sky bottom, sun, far hills, near hills: one palette per level, repeating.
constexpr std::array<std::array<Color, 5>, 6> palettes{{
    {{{28, 36, 84, 255}, {232, 120, 96, 255}, {255, 214, 140, 255}, {92, 58, 110, 255}, {40, 26, 60, 255}}},
    {{{18, 40, 58, 255}, {96, 150, 170, 255}, {230, 240, 235, 255}, {44, 82, 92, 255}, {20, 44, 52, 255}}},
    {{{36, 70, 48, 255}, {170, 200, 120, 255}, {250, 236, 170, 255}, {60, 110, 70, 255}, {26, 60, 36, 255}}},
    {{{60, 20, 40, 255}, {220, 80, 90, 255}, {255, 200, 120, 255}, {120, 36, 60, 255}, {60, 16, 32, 255}}},
    {{{10, 14, 40, 255}, {60, 60, 140, 255}, {240, 240, 255, 255}, {36, 36, 90, 255}, {14, 14, 44, 255}}},
    {{{50, 10, 10, 255}, {240, 110, 30, 255}, {255, 230, 110, 255}, {110, 30, 20, 255}, {40, 8, 8, 255}}},
}};

// The weights add up to 1, so white stays 255; the first palette's sun (255, 214, 140) becomes
// 218. Alpha is kept.
Color grey(Color c) {
  const auto y = static_cast<std::uint8_t>(std::lround(0.3 * c.r + 0.59 * c.g + 0.11 * c.b));
  return {y, y, y, c.a};
}

}  // namespace

LevelButton::LevelButton(Rect rectInParent, LevelButtonLook look, int number, std::string title,
                         int requiredRank)
    : Button(rectInParent),
      look_(std::move(look)),
      number_(number),
      title_(std::move(title)),
      requiredRank_(requiredRank) {
  name = "Level" + std::to_string(number);
}

std::string LevelButton::lockLabel() const {
  std::string label = look_.lockText;
  // Only the first placeholder is replaced: "RANK {rank}" with rank 7 gives "RANK 7". A text
  // without one is returned as it is.
  if (const auto at = label.find("{rank}"); at != std::string::npos)
    label.replace(at, std::string_view("{rank}").size(), std::to_string(requiredRank_));
  return label;
}

void LevelButton::setLocked(bool locked) {
  locked_ = locked;
  // A locked level takes no click and no focus.
  interactable = !locked;
}

void LevelButton::setChosen(bool chosen) { chosen_ = chosen; }

Color LevelButton::shade(Color color, float alpha) const {
  // Grey is worked out at drawing time, so unlocking brings the colours back without any stored
  // copy.
  return platform::withAlpha(locked_ ? grey(color) : color, alpha);
}

void LevelButton::drawCover(platform::DrawList& list, const Rect& cover, float alpha) const {
  // Level 1 takes palette 0, level 6 palette 5 and level 7 palette 0 again; numbers below 1 are
  // held at palette 0, which keeps the index from wrapping round.
  const auto& p = palettes[static_cast<std::size_t>(std::max(number_ - 1, 0)) % palettes.size()];
  // The outer hill circles reach past the cover's sides and are cut off here. The pop at the end
  // must stay paired with this push, or later drawing would be clipped too.
  list.add(platform::PushClipCommand{cover});
  constexpr int bands = 12;
  const float bandHeight = cover.h * 0.7f / bands;
  for (int i = 0; i < bands; ++i) {
    // Dividing by bands - 1 lets the weight run the whole way from 0 for the first band to 1 for
    // the last.
    const Color band = platform::mix(p[0], p[1], static_cast<float>(i) / (bands - 1));
    // Each band is one unit taller than its step, so fractional heights leave no gaps; the next
    // band paints over the excess.
    list.add(platform::FillRectCommand{
        {cover.x, cover.y + bandHeight * static_cast<float>(i), cover.w, bandHeight + 1},
        shade(band, alpha)});
  }
  list.add(platform::FillRectCommand{{cover.x, cover.y + cover.h * 0.7f, cover.w, cover.h * 0.3f},
                                     shade(p[4], alpha)});
  // The sun sits higher the later the level.
  const float sunY = cover.y + cover.h * (0.62f - 0.05f * static_cast<float>((number_ - 1) % 6));
  // Level 1 has its centre 62% down the cover and level 6 37%, then level 7 starts over.
  list.add(platform::CircleCommand{cover.x + cover.w * 0.68f, sunY, cover.w * 0.16f, shade(p[2], alpha)});
  for (int i = 0; i < 4; ++i) {
    // The centres fall at 10, 38, 66 and 94% of the width.
    const float x = cover.x + cover.w * (0.1f + 0.28f * static_cast<float>(i));
    list.add(platform::CircleCommand{x, cover.y + cover.h * 0.78f, cover.w * 0.22f, shade(p[3], alpha)});
  }
  // Drawn after the far hills to cover their lower parts, so only their tops show above the near
  // ground.
  list.add(platform::FillRectCommand{{cover.x, cover.y + cover.h * 0.8f, cover.w, cover.h * 0.2f},
                                     shade(p[4], alpha)});
  // A gate: two posts and two beams.
  const float gx = cover.x + cover.w * 0.22f;
  const float gw = cover.w * 0.3f;
  const float top = cover.y + cover.h * 0.5f;
  // The posts end at 86% of the height, below the ground's edge at 80%, so the gate stands in the
  // ground.
  const float bottom = cover.y + cover.h * 0.86f;
  const Color gate = shade(platform::mix(look_.theme.accent, p[4], 0.25f), alpha);
  list.add(platform::FillRectCommand{{gx + gw * 0.12f, top, gw * 0.08f, bottom - top}, gate});
  list.add(platform::FillRectCommand{{gx + gw * 0.8f, top, gw * 0.08f, bottom - top}, gate});
  list.add(platform::FillRectCommand{{gx - gw * 0.05f, top - gw * 0.08f, gw * 1.1f, gw * 0.08f}, gate});
  list.add(platform::FillRectCommand{{gx + gw * 0.05f, top + gw * 0.12f, gw * 0.9f, gw * 0.05f}, gate});
  list.add(platform::PopClipCommand{});
}

void LevelButton::drawSelf(platform::DrawList& list, const Rect& screen,
                           const platform::UiDrawState& state) const {
  const bool focused = state.selected == this;
  const float alpha = state.alpha;
  list.add(
      platform::FillRectCommand{screen, shade(chosen_ ? look_.selectedColor : look_.unselectedColor, alpha)});
  // Leaves a margin of 8 around the cover and room for the title below: at font 20 that is 52
  // more, with the title starting 10 under the cover.
  const Rect cover{screen.x + 8, screen.y + 8, screen.w - 16, screen.h - 16 - look_.font * 2.6f};
  drawCover(list, cover, alpha);
  list.add(platform::TextCommand{std::to_string(number_), cover.x + 8, cover.y + 4, look_.font * 1.4f,
                                 shade(look_.theme.text, alpha), platform::TextAlign::Left});
  list.add(platform::TextCommand{title_, screen.x + screen.w / 2, cover.y + cover.h + look_.font * 0.5f,
                                 look_.font, shade(look_.theme.text, alpha), platform::TextAlign::Center});
  if (locked_) {
    const Color veil{0, 0, 0, 150};
    // The veil comes after the number, so it darkens that as well, while the title below the cover
    // stays clear of it.
    list.add(platform::FillRectCommand{cover, platform::withAlpha(veil, alpha)});
    // A padlock: the shackle, then the body.
    const float cx = cover.x + cover.w / 2;
    const float cy = cover.y + cover.h * 0.42f;
    // Scaled by the shorter side so the padlock fits any cover: 200 by 150 gives 21, hence a body
    // 42 wide and 31.5 high.
    const float s = std::min(cover.w, cover.h) * 0.14f;
    const Color lock = shade(look_.theme.text, alpha);
    list.add(platform::CircleCommand{cx, cy, s * 0.75f, lock, false});
    // Starts at the shackle's centre and is drawn over it, so only the upper half of the ring
    // remains visible.
    list.add(platform::FillRectCommand{{cx - s, cy, s * 2, s * 1.5f}, lock});
    list.add(
        platform::TextCommand{lockLabel(), cx, cy + s * 1.9f, look_.font, lock, platform::TextAlign::Center});
  }
  if (chosen_ || focused) {
    // Being chosen wins over having the focus, in colour and in width. The frame does not go
    // through shade(), so it keeps its colour even on a locked tile.
    const Color frame = chosen_ ? look_.theme.accent : look_.theme.accentSecondary;
    list.add(platform::OutlineRectCommand{screen, platform::withAlpha(frame, alpha), chosen_ ? 4.0f : 2.0f});
  }
}

}  // namespace dojo::frontend
