// A screen resolution as the settings offer it ("1280 x 720"): the texts of the fullscreen and
// the windowed list, and the reading of a text back into width and height.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::frontend {

struct Resolution {
  int width = 0;
  int height = 0;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

// Fullscreen: "1920 x 1080", "1600 x 900", "1366 x 768", "1360 x 768", "1280 x 720"; windowed:
// the same without "1920 x 1080".
std::vector<std::string> resolutionTexts(bool fullscreen);

// What the dropdown offers on a display with these fullscreen sizes: the list above, fullscreen
// only the sizes the display has, windowed only those that fit on its largest one. A display
// that lists no sizes (headless, a virtual one), or none of these, gets the whole list: the
// dropdown is never empty.
std::vector<std::string> offeredResolutions(bool fullscreen, const std::vector<Resolution>& displaySizes);

// Split at the one letter "x", each side trimmed and read as a positive decimal int; nothing for
// any other text ("abc", "0 x 720", "1 x 2 x 3", a number beyond an int).
std::optional<Resolution> parseResolution(std::string_view text);

}  // namespace dojo::frontend
