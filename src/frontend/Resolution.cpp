/*
 * Lists the resolutions the settings know, narrows them to what a display can show and reads their
 * texts back into numbers. offeredResolutions parses the very texts resolutionTexts makes, so the
 * list and the parser have to agree on the format.
 */
#include "frontend/Resolution.h"

#include <algorithm>
#include <charconv>

namespace dojo::frontend {

namespace {

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<int> positiveInt(std::string_view text) {
  // from_chars does not skip blanks, so "1280 " and " 720" from around the "x" must be trimmed
  // first.
  text = trimmed(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value <= 0)
    return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::string> resolutionTexts(bool fullscreen) {
  std::vector<std::string> texts{"1600 x 900", "1366 x 768", "1360 x 768", "1280 x 720"};
  if (fullscreen) texts.insert(texts.begin(), "1920 x 1080");
  return texts;
}

std::vector<std::string> offeredResolutions(bool fullscreen, const std::vector<Resolution>& displaySizes) {
  std::vector<std::string> all = resolutionTexts(fullscreen);
  Resolution largest;
  for (const Resolution& size : displaySizes) {
    largest.width = std::max(largest.width, size.width);
    largest.height = std::max(largest.height, size.height);
  }
  std::vector<std::string> offered;
  for (const std::string& text : all) {
    // Dereferenced without a check, so every text in resolutionTexts must parse.
    const Resolution size = *parseResolution(text);
    // Fullscreen needs an exact match, a window only has to fit: a display whose largest size is
    // 1366 x 768 offers windows of 1366 x 768, 1360 x 768 and 1280 x 720.
    const bool shown = fullscreen ? std::ranges::find(displaySizes, size) != displaySizes.end()
                                  : size.width <= largest.width && size.height <= largest.height;
    if (shown) offered.push_back(text);
  }
  // With no display sizes the largest stays 0 x 0 and nothing fits, which also ends in the full
  // list.
  return offered.empty() ? all : offered;
}

std::optional<Resolution> parseResolution(std::string_view text) {
  const auto at = text.find('x');
  if (at == std::string_view::npos || text.find('x', at + 1) != std::string_view::npos) return std::nullopt;
  const auto width = positiveInt(text.substr(0, at));
  const auto height = positiveInt(text.substr(at + 1));
  if (!width || !height) return std::nullopt;
  return Resolution{*width, *height};
}

}  // namespace dojo::frontend
