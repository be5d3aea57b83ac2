/*
 * Measures and rasterises text with SDL_ttf, keeping opened fonts by style and whole-pixel size.
 * Measuring and rendering both ask Impl::font, which opens a font on first use and returns null
 * when the library or the font file is unavailable. Measuring then falls back to an estimate, and
 * rendering returns a default texture.
 */
#include "platform/drawing/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/helpers/Log.h"

namespace dojo::platform {

namespace {

// Sizes are whole pixels; an animated size would otherwise open a font per frame.
constexpr std::size_t maxOpenFonts = 32;

// 23.6 becomes 24, and 0.3 is raised to 1.
int pixelSize(float size) { return std::clamp(static_cast<int>(std::lround(size)), 1, 512); }

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
std::size_t codepoints(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

template <class F>
void forEachLine(std::string_view text, F&& f) {
  // f runs at least once, and a trailing newline yields a last empty line: "a\n" gives "a" and "".
  // Empty text therefore measures one line high.
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

}  // namespace

struct FontCache::Impl {
  std::array<std::filesystem::path, 2> files;
  std::array<bool, 2> missingLogged{false, false};
  std::map<std::pair<int, int>, TTF_Font*> fonts;
  bool ttfReady = false;

  TTF_Font* font(FontStyle style, int size) {
    if (!ttfReady) return nullptr;
    int styleIndex = style == FontStyle::Bold ? 1 : 0;
    auto key = std::make_pair(styleIndex, size);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    // At the limit every font is closed at once, so a pointer from an earlier call must not be
    // used after asking for another font.
    if (fonts.size() >= maxOpenFonts) closeAll();
    const std::filesystem::path& file = files[styleIndex];
    TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), size);
    // A failure is not stored, so the next request tries the file again; only the warning is
    // limited to one per style.
    if (!opened) {
      if (!missingLogged[styleIndex]) {
        missingLogged[styleIndex] = true;
        log::warning("Font not available (" +
                     (file.empty() ? std::string("DejaVu Sans not found") : file.string()) +
                     "): " + TTF_GetError() + "; text is estimated and not drawn");
      }
      return nullptr;
    }
    fonts.emplace(key, opened);
    return opened;
  }

  void closeAll() {
    for (auto& [key, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
  }
};

std::optional<std::filesystem::path> FontCache::findSystemFont(FontStyle style) {
  const char* name = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* folder : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                             "/usr/share/fonts/dejavu", "/usr/local/share/fonts"}) {
    std::filesystem::path candidate = std::filesystem::path(folder) / name;
    // With the error code overload, a folder that is missing or cannot be read moves the search on
    // instead of throwing.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(candidate, ignored)) return candidate;
  }
  return std::nullopt;
}

FontCache::FontCache(std::filesystem::path regular, std::filesystem::path bold)
    : impl_(std::make_unique<Impl>()) {
  // When the search finds nothing the path stays empty, and font() then returns null for that
  // style.
  impl_->files[0] = regular.empty() ? findSystemFont(FontStyle::Regular).value_or("") : std::move(regular);
  impl_->files[1] = bold.empty() ? findSystemFont(FontStyle::Bold).value_or("") : std::move(bold);
  impl_->ttfReady = TTF_Init() == 0;
  if (!impl_->ttfReady) log::error(std::string("Text drawing unavailable: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts have to be closed before TTF_Quit shuts down the library they belong to.
  impl_->closeAll();
  if (impl_->ttfReady) TTF_Quit();
}

TextSize FontCache::measure(std::string_view text, float size, FontStyle style) const {
  int px = pixelSize(size);
  TTF_Font* font = impl_->font(style, px);
  int lines = 0;
  int widest = 0;
  forEachLine(text, [&](std::string_view line) {
    ++lines;
    int w = 0;
    if (font && !line.empty()) {
      // SDL_ttf expects a terminating NUL, but a line's view may end at a newline inside the
      // larger text.
      std::string nulTerminated(line);
      int h = 0;
      if (TTF_SizeUTF8(font, nulTerminated.c_str(), &w, &h) != 0) w = 0;
    } else if (!font) {
      // Estimates 0.6 of the pixel size per character: five characters at 20 px give 60.
      w = static_cast<int>(std::lround(0.6 * px * static_cast<double>(codepoints(line))));
    }
    widest = std::max(widest, w);
  });
  if (!font) return {static_cast<float>(widest), std::round(1.17f * px) * lines};
  // Line skip separates the lines and the last one adds its full height: 3 lines with skip 24 and
  // height 23 make 71.
  float height = static_cast<float>((lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font));
  return {static_cast<float>(widest), height};
}

PixelTexture FontCache::render(std::string_view text, float size, Color color, FontStyle style) const {
  if (text.empty()) return {};
  TTF_Font* font = impl_->font(style, pixelSize(size));
  if (!font) return {};
  std::string nulTerminated(text);
  // Wrap length 0 breaks lines only at '\n'.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, nulTerminated.c_str(),
                                                         SDL_Color{color.r, color.g, color.b, color.a}, 0);
  if (!rendered) return {};
  // Fixes the byte order to R, G, B, A on either endianness; the pitch is passed on below because
  // rows may be padded.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return {};
  SDL_LockSurface(rgba);
  PixelTexture texture = PixelTexture::fromRows(rgba->w, rgba->h, rgba->pixels, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace dojo::platform
