// Draws DrawLists with SDL_Renderer: sprites from PNG resources, shapes, DejaVu Sans text, clips,
// the full-screen effects, and reads the picture back for screenshots. A frame is drawn into a
// texture of the logical size and scaled to the window at the end, or, offscreen and where the
// window's OpenGL runs on the processor, into a picture in memory. Main thread only.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing/Renderer.h"

namespace dojo::platform {

class Window;
class TextMeasurer;

// Finds a resource file by its name under the data folders ("sprites/fighter.png").
using ResourceResolver = std::function<std::optional<std::filesystem::path>(std::string_view)>;

struct SdlRendererOptions {
  // The logical screen of the draw lists; 0 follows the window's pixel size.
  int logicalWidth = 0;
  int logicalHeight = 0;
  // Text pictures kept between frames, least recently drawn dropped first.
  std::size_t textCacheSize = 256;
  // Where the frame lies in memory (an offscreen renderer whose logical size is its picture's),
  // translucent fills, scaled or tinted pictures and translucent shapes are blended by our own
  // loops or in one pass, pixel for pixel as SDL draws them; off, everything goes through SDL.
  bool ownBlends = true;
  // With a logical size, a window's frames are drawn into memory and copied into it whatever
  // the renderer; they are anyway where its OpenGL runs on the processor.
  bool frameInMemory = false;
};

class SdlRenderer final : public Renderer {
 public:
  // Into the window, with its vsync setting; nullptr (logged) when no renderer can be made.
  // Where OpenGL is only emulated on the processor (no graphics card) and options give the
  // logical size, frames are drawn into memory and copied into the window (no vsync then).
  // The renderer must be destroyed before the window.
  static std::unique_ptr<SdlRenderer> create(Window& window, ResourceResolver resolve,
                                             SdlRendererOptions options = {});
  // Into memory only, with SDL's software renderer: needs no display (tests, benchmarks).
  static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, ResourceResolver resolve,
                                                      SdlRendererOptions options = {});
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void beginFrame(Color clear = {0, 0, 0, 255}) override;
  // Sprite paths without an extension get ".png". A picture that cannot be found or read is
  // drawn as a magenta rectangle and logged once. SpriteCommand.rotation turns clockwise.
  void draw(const DrawList& list) override;
  void applyEffects(const ScreenEffects& effects) override;
  void endFrame() override;
  Vec2 size() const override;
  std::optional<PixelTexture> readPixels() override;

  void setLogicalSize(int width, int height);
  void setVsync(bool on);
  // A window position (mouse, touch) in logical pixels, letterboxing accounted for.
  Vec2 windowToLogical(Vec2 window) const;
  const TextMeasurer& textMeasurer() const;
  // SDL's name of the drawing backend ("opengl", "software", ...).
  std::string backendName() const;

 private:
  struct Impl;
  explicit SdlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
