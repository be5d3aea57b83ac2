/*
 * Tallies draw commands by type instead of drawing them. Each command goes into two sets of
 * counts, one that keeps growing and one that beginFrame starts over.
 */
#include "platform/drawing/NullRenderer.h"

#include <type_traits>

namespace dojo::platform {

namespace {

void count(DrawCounts& counts, const DrawCommand& command) {
  ++counts.commands;
  std::visit(
      [&counts](const auto& c) {
        using T = std::decay_t<decltype(c)>;
        // A command type without a branch here still raises commands, so the per-type counts need
        // not add up to it.
        if constexpr (std::is_same_v<T, FillRectCommand>)
          ++counts.fillRects;
        else if constexpr (std::is_same_v<T, OutlineRectCommand>)
          ++counts.outlineRects;
        else if constexpr (std::is_same_v<T, LineCommand>)
          ++counts.lines;
        else if constexpr (std::is_same_v<T, CircleCommand>)
          ++counts.circles;
        else if constexpr (std::is_same_v<T, SpriteCommand>)
          ++counts.sprites;
        else if constexpr (std::is_same_v<T, TextCommand>)
          ++counts.texts;
        else if constexpr (std::is_same_v<T, PushClipCommand>)
          ++counts.clips;
        else if constexpr (std::is_same_v<T, PolygonCommand>)
          ++counts.polygons;
      },
      command);
}

}  // namespace

void NullRenderer::beginFrame(Color) {
  lastFrame_ = {};
  // Set to 1 rather than raised, since the counts were just cleared; it reads 0 only before the
  // first beginFrame.
  lastFrame_.frames = 1;
  ++total_.frames;
}

void NullRenderer::draw(const DrawList& list) {
  for (const DrawCommand& command : list.commands) {
    count(total_, command);
    count(lastFrame_, command);
  }
}

void NullRenderer::applyEffects(const ScreenEffects&) {
  ++total_.effects;
  ++lastFrame_.effects;
}

}  // namespace dojo::platform
