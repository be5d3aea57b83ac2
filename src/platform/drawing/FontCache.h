// The interface font (DejaVu Sans from the system), opened once per pixel size, measuring and
// rendering text into RGBA pixels. Needs no window, so headless layout measures the same way.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/ui/TextMeasurer.h"

namespace dojo::platform {

class FontCache final : public TextMeasurer {
 public:
  // The system's DejaVu Sans (regular or bold), nullopt when it is not installed.
  static std::optional<std::filesystem::path> findSystemFont(FontStyle style);

  // Empty paths mean the system fonts. A font that cannot be opened is logged once; its text
  // then measures by an estimate and renders as nothing.
  explicit FontCache(std::filesystem::path regular = {}, std::filesystem::path bold = {});
  ~FontCache() override;
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  TextSize measure(std::string_view text, float size, FontStyle style = FontStyle::Regular) const override;
  // The text antialiased in color on transparent pixels; empty for empty text or no font.
  PixelTexture render(std::string_view text, float size, Color color,
                      FontStyle style = FontStyle::Regular) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
