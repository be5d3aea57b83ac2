/*
 * Loads the picture and checks in turn that it is readable, has the expected size and is not flat,
 * reporting the first check that fails.
 */
#include "platform/drawing/PngCheck.h"

#include "platform/drawing/PixelTexture.h"

namespace dojo::platform {

std::optional<std::string> checkPng(const std::filesystem::path& path, int width, int height) {
  std::string error;
  std::optional<PixelTexture> picture = PixelTexture::loadPng(path, &error);
  if (!picture) return error;
  if (picture->width() != width || picture->height() != height) {
    return path.string() + " is " + std::to_string(picture->width()) + "x" +
           std::to_string(picture->height()) + ", expected " + std::to_string(width) + "x" +
           std::to_string(height);
  }
  // A 1x1 picture always ends here, having no second pixel to differ.
  if (picture->isFlat()) return path.string() + " is one flat colour";
  return std::nullopt;
}

}  // namespace dojo::platform
