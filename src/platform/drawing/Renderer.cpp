/*
 * Builds screenshots on readPixels alone, so a renderer that has no picture yields an error text
 * and no file.
 */
#include "platform/drawing/Renderer.h"

namespace dojo::platform {

std::optional<std::string> Renderer::saveScreenshot(const std::filesystem::path& path) {
  std::optional<PixelTexture> picture = readPixels();
  if (!picture) return "no picture to save in " + path.string() + " (nothing is drawn)";
  return picture->savePng(path);
}

}  // namespace dojo::platform
