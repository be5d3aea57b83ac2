// A picture held as RGBA pixels in memory: loaded from PNG for hit tests on image buttons,
// drawn into for generated pictures (waveforms), encoded as PNG, read back from the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/DrawList.h"

namespace dojo::platform {

class PixelTexture {
 public:
  PixelTexture() = default;
  // Negative sizes are treated as 0.
  PixelTexture(int width, int height, Color fill = {0, 0, 0, 0});

  // A PNG (or any picture the image loader reads) converted to RGBA; nullopt with the reason in
  // error when the file is missing or broken.
  static std::optional<PixelTexture> loadPng(const std::filesystem::path& path, std::string* error = nullptr);
  // A copy of RGBA rows that lie pitch bytes apart.
  static PixelTexture fromRows(int width, int height, const void* rows, int pitch);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Out-of-range reads give transparent black; out-of-range writes are ignored.
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color color);
  // Alpha 0..1 at normalized coordinates (0,0 top left, 1,1 bottom right), nearest pixel.
  float alphaAt(float u, float v) const;
  // Whether every pixel has the same colour (true for an empty texture).
  bool isFlat() const;

  // Rows of width × 4 bytes, R G B A, top row first.
  const std::vector<std::uint8_t>& bytes() const { return pixels_; }
  std::vector<std::uint8_t>& bytes() { return pixels_; }

  // PNG file contents; empty when encoding fails.
  std::vector<std::uint8_t> encodePng() const;
  // Writes the PNG; the error text on failure.
  std::optional<std::string> savePng(const std::filesystem::path& path) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace dojo::platform
