// The headless renderer: draws nothing, counts what it was given so tests can see a frame's
// drawing happened.
#pragma once

#include <cstdint>

#include "platform/drawing/Renderer.h"

namespace dojo::platform {

struct DrawCounts {
  std::uint64_t fillRects = 0;
  std::uint64_t outlineRects = 0;
  std::uint64_t lines = 0;
  std::uint64_t circles = 0;
  std::uint64_t sprites = 0;
  std::uint64_t texts = 0;
  std::uint64_t clips = 0;  // PushClip commands
  std::uint64_t polygons = 0;
  std::uint64_t commands = 0;
  std::uint64_t frames = 0;
  std::uint64_t effects = 0;
};

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(float width = 1280, float height = 720) : width_(width), height_(height) {}

  void beginFrame(Color clear = {0, 0, 0, 255}) override;
  void draw(const DrawList& list) override;
  void applyEffects(const ScreenEffects& effects) override;
  void endFrame() override {}
  Vec2 size() const override { return {width_, height_}; }
  std::optional<PixelTexture> readPixels() override { return std::nullopt; }

  // Totals since construction; lastFrame holds the frame begun last.
  const DrawCounts& total() const { return total_; }
  const DrawCounts& lastFrame() const { return lastFrame_; }

 private:
  float width_;
  float height_;
  DrawCounts total_;
  DrawCounts lastFrame_;
};

}  // namespace dojo::platform
