// What the frame loop draws through: draw lists in painter's order, the full-screen effects,
// and the finished picture for screenshots. SdlRenderer draws; NullRenderer only counts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/drawing/ScreenEffects.h"
#include "platform/drawing/Vec2.h"

namespace dojo::platform {

class Renderer {
 public:
  virtual ~Renderer() = default;

  // One frame: beginFrame, any number of draw and applyEffects calls, endFrame.
  virtual void beginFrame(Color clear = {0, 0, 0, 255}) = 0;
  virtual void draw(const DrawList& list) = 0;
  // Applies the effects to everything drawn so far this frame (draw the interface after it to
  // keep it undistorted).
  virtual void applyEffects(const ScreenEffects& effects) = 0;
  virtual void endFrame() = 0;

  // The logical screen the draw lists are in, in pixels.
  virtual Vec2 size() const = 0;
  // The picture of the current frame so far, or of the last one after endFrame; nullopt when
  // there is no picture (headless).
  virtual std::optional<PixelTexture> readPixels() = 0;

  // readPixels saved as PNG; the error text on failure.
  std::optional<std::string> saveScreenshot(const std::filesystem::path& path);
};

}  // namespace dojo::platform
