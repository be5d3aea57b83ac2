#include "platform/drawing/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <numbers>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/drawing/FontCache.h"
#include "platform/drawing/PixelRows.h"
#include "platform/drawing/RowExtents.h"
#include "platform/drawing/ScaledPicture.h"
#include "platform/drawing/SoftwareBlend.h"
#include "platform/drawing/SpriteFiles.h"
#include "platform/drawing/TriangleFill.h"
#include "platform/drawing/Window.h"
#include "platform/helpers/Log.h"

namespace dojo::platform {

namespace {

constexpr int distortionSliceHeight = 4;
constexpr float distortionMaxShift = 0.05f;  // of the picture's width, at strength 1
constexpr int scanlineSpacing = 3;

struct TextKey {
  std::string text;
  int size = 0;
  std::uint8_t r = 0, g = 0, b = 0;
  FontStyle style = FontStyle::Regular;
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    std::size_t extra = (static_cast<std::size_t>(key.size) << 25) ^ (static_cast<std::size_t>(key.r) << 16) ^
                        (static_cast<std::size_t>(key.g) << 8) ^ key.b ^
                        (static_cast<std::size_t>(key.style) << 24);
    return h ^ (extra + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
  }
};

struct CachedText {
  TextKey key;
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
};

SDL_Rect outerPixels(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x));
  int y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.x + r.w));
  int y1 = static_cast<int>(std::ceil(r.y + r.h));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

SDL_FRect toSdl(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

float unitOrZero(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Whether the renderer's OpenGL is one that rasterizes on the processor (no graphics card, as
// under Xvfb): Mesa's llvmpipe and softpipe, or a plain software rasterizer.
bool openGlOnProcessor(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int rendererName = 0x1F01;  // GL_RENDERER
  const unsigned char* name = getString(rendererName);
  if (!name) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  return text.find("llvmpipe") != std::string_view::npos || text.find("softpipe") != std::string_view::npos ||
         text.find("Software Rasterizer") != std::string_view::npos;
}

// A colour as the frame holds a pixel (A R G B from the top byte).
std::uint32_t argbOf(Color c) {
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) |
         std::uint32_t{c.b};
}

// A coordinate as SDL's software renderer takes it (truncated), when it is a sane number.
std::optional<int> pixelOf(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 1e8f) return std::nullopt;
  return static_cast<int>(v);
}

// Whether blitOver lays pixels as SDL's own blit does here (SDL picks its blend loop by what the
// processor offers): checked once, every alpha over varied pixels; if not, SDL blits.
bool ownBlitMatchesSdl() {
  static const bool matches = [] {
    constexpr int w = 256, h = 8;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* onto = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool same = from != nullptr && onto != nullptr && from->pitch == w * 4 && onto->pitch == w * 4;
    if (same) {
      SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
      auto* source = static_cast<std::uint32_t*>(from->pixels);
      auto* target = static_cast<std::uint32_t*>(onto->pixels);
      std::uint32_t h32 = 0x9E3779B9u;
      for (int i = 0; i < w * h; ++i) {
        h32 ^= h32 << 13;
        h32 ^= h32 >> 17;
        h32 ^= h32 << 5;
        source[i] = (static_cast<std::uint32_t>(i % w) << 24) | (h32 & 0xFFFFFFu);
        target[i] = (i / w % 2 == 0 ? 0xFF000000u : h32 & 0xFF000000u) | ((h32 >> 7) & 0xFFFFFFu);
      }
      std::vector<std::uint32_t> own(target, target + w * h);
      SDL_BlitSurface(from, nullptr, onto, nullptr);
      PixelRows mine{own.data(), w, h, w, 0, 0, w, h};
      const PixelRows laid{source, w, h, w, 0, 0, w, h};
      blitOver(mine, laid, 0, 0, w, h);
      same = std::equal(own.begin(), own.end(), target);
    }
    if (from) SDL_FreeSurface(from);
    if (onto) SDL_FreeSurface(onto);
    if (!same) log::info("Translucent shapes are laid through SDL's own blit");
    return same;
  }();
  return matches;
}

// Scaled copies of one picture kept per destination size (a few: the mist's bands).
constexpr std::size_t scaledCopiesKept = 8;

}  // namespace

struct SdlRenderer::Impl {
  SDL_Renderer* renderer = nullptr;
  SDL_Window* window = nullptr;  // null when drawing into memory
  // The memory picture of an offscreen renderer, or of a window whose only OpenGL is drawn on the
  // processor (then the finished picture is copied into the window's own).
  SDL_Surface* surface = nullptr;
  ResourceResolver resolve;
  SdlRendererOptions options;
  FontCache fonts;

  SDL_Texture* frame = nullptr;
  SDL_Texture* scratch = nullptr;
  int frameWidth = 0;
  int frameHeight = 0;
  bool inFrame = false;
  SDL_Rect letterbox{0, 0, 0, 0};

  DrawList weather;  // the effects' weather of the current frame, reused
  struct ScaledCopy {
    SDL_Rect source{0, 0, 0, 0};
    ScaledPicture picture;
  };
  struct HeldPicture {
    const PixelTexture* source = nullptr;
    std::shared_ptr<const PixelTexture> keep;
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    std::list<ScaledCopy> scaled;  // most recently drawn first
  };
  // The frame is the offscreen picture itself: our own blends write into its memory.
  bool direct = false;
  // Translucent shapes are laid out opaque here, then blended over the frame in one pass.
  SDL_Surface* shapeSurface = nullptr;
  RowExtents shapeRows;                                   // what the shape being blended wrote there
  std::optional<std::uint32_t> pendingClear;              // the frame's clear, not yet written
  std::unordered_map<std::string, HeldPicture> pictures;  // made in memory, by name
  std::unordered_map<std::string, SDL_Texture*> sprites;  // null: missing, already logged
  std::uint64_t spriteFilesSeen = SpriteFiles::version();
  std::list<CachedText> texts;  // most recently drawn first
  std::unordered_map<TextKey, std::list<CachedText>::iterator, TextKeyHash> textIndex;

  std::vector<SDL_Rect> clips;
  bool unbalancedClipLogged = false;
  std::vector<SDL_Vertex> vertices;
  std::vector<HalfPixelPoint> corners;
  std::vector<int> indices;
  std::vector<SDL_FPoint> points;
  std::vector<SDL_Rect> scanlineRows;

  ~Impl() {
    for (auto& [name, held] : pictures) {
      if (held.texture) SDL_DestroyTexture(held.texture);
    }
    for (auto& [path, texture] : sprites) {
      if (texture) SDL_DestroyTexture(texture);
    }
    for (CachedText& text : texts) SDL_DestroyTexture(text.texture);
    if (frame) SDL_DestroyTexture(frame);
    if (scratch) SDL_DestroyTexture(scratch);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (shapeSurface) SDL_FreeSurface(shapeSurface);
  }

  std::pair<int, int> outputSize() const {
    int w = 0, h = 0;
    if (window && surface)
      SDL_GetWindowSizeInPixels(window, &w, &h);
    else
      SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
  }

  std::pair<int, int> logicalSize() const {
    if (options.logicalWidth > 0 && options.logicalHeight > 0)
      return {options.logicalWidth, options.logicalHeight};
    return outputSize();
  }

  SDL_Texture* makeTarget(int w, int h) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!texture) return nullptr;
    // The copies between frame textures must be exact, pixel for pixel.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
  }

  bool ensureFrameTextures() {
    auto [w, h] = logicalSize();
    w = std::max(w, 1);
    h = std::max(h, 1);
    // A window's memory picture is always drawn into directly (its size is the logical one).
    direct =
        surface != nullptr && (options.ownBlends || window != nullptr) && w == surface->w && h == surface->h;
    if (direct) {
      if (frame) SDL_DestroyTexture(frame);
      if (scratch) SDL_DestroyTexture(scratch);
      frame = scratch = nullptr;
      frameWidth = w;
      frameHeight = h;
      if (!window) letterbox = {0, 0, w, h};  // a window's is set as each frame is shown
      return true;
    }
    if (frame && scratch && w == frameWidth && h == frameHeight) return true;
    if (frame) SDL_DestroyTexture(frame);
    if (scratch) SDL_DestroyTexture(scratch);
    frame = makeTarget(w, h);
    scratch = makeTarget(w, h);
    if (!frame || !scratch) {
      log::error(std::string("Cannot create the frame picture: ") + SDL_GetError());
      return false;
    }
    frameWidth = w;
    frameHeight = h;
    letterbox = {0, 0, w, h};
    return true;
  }

  void setColor(Color c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }

  bool clippedAway() const { return !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0); }

  void applyClip() {
    // SDL takes an empty rectangle as "no clipping", so empty clips skip drawing instead.
    if (clips.empty() || clippedAway()) {
      SDL_RenderSetClipRect(renderer, nullptr);
    } else {
      SDL_RenderSetClipRect(renderer, &clips.back());
    }
  }

  void pushClip(const Rect& rect) {
    SDL_Rect wanted = outerPixels(rect);
    SDL_Rect bounds = clips.empty() ? SDL_Rect{0, 0, frameWidth, frameHeight} : clips.back();
    SDL_Rect both{0, 0, 0, 0};
    if (!SDL_IntersectRect(&wanted, &bounds, &both)) both = {0, 0, 0, 0};
    clips.push_back(both);
    applyClip();
  }

  void popClip() {
    if (clips.empty()) {
      logUnbalancedClip();
      return;
    }
    clips.pop_back();
    applyClip();
  }

  void logUnbalancedClip() {
    if (unbalancedClipLogged) return;
    unbalancedClipLogged = true;
    log::warning("Draw list with unbalanced clip commands");
  }

  // The frame's memory after everything queued has been drawn, writable inside the clip.
  PixelRows rows() {
    SDL_RenderFlush(renderer);
    PixelRows p;
    p.pixels = static_cast<std::uint32_t*>(surface->pixels);
    p.width = surface->w;
    p.height = surface->h;
    p.stride = surface->pitch / 4;
    const SDL_Rect clip = clips.empty() ? SDL_Rect{0, 0, frameWidth, frameHeight} : clips.back();
    p.clipX = clip.x;
    p.clipY = clip.y;
    p.clipW = clip.w;
    p.clipH = clip.h;
    return p;
  }

  // The frame's clear, written now if it waits (plain stores: SDL clears with stores that pass
  // the cache by, and the frame's drawing then reads every pixel back from memory).
  void settleClear() {
    if (!pendingClear) return;
    PixelRows frame = rows();
    frame.clipX = frame.clipY = 0;
    frame.clipW = frame.width;
    frame.clipH = frame.height;
    solidFill(frame, 0, 0, frame.width, frame.height, *pendingClear);
    pendingClear.reset();
  }

  // Whether the command is the copy of an opaque picture over every pixel of the frame, which
  // leaves nothing of the clear to see.
  bool coversFrame(const DrawCommand& command) const {
    const auto* c = std::get_if<SpriteCommand>(&command);
    if (!c || !clips.empty() || c->rotation != 0 || c->flipX || !(c->tint == Color{})) return false;
    if (!(c->destination == Rect{0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight)}))
      return false;
    if (c->source.w > 0 && c->source.h > 0) return false;
    const auto it = pictures.find(c->path);
    return it != pictures.end() && it->second.opaque && it->second.texture && it->second.keep;
  }

  void fillRect(const Rect& r, Color c) {
    // Nothing shows through a clear colour.
    if (c.a == 0) return;
    if (direct) {
      const auto x = pixelOf(r.x), y = pixelOf(r.y), w = pixelOf(r.w), h = pixelOf(r.h);
      if (x && y && w && h && *w >= 1 && *h >= 1) {
        if (c.a < 255)
          blendFill(rows(), *x, *y, *w, *h, c);
        else
          solidFill(rows(), *x, *y, *w, *h, argbOf(c));
        return;
      }
    }
    setColor(c);
    SDL_FRect rect = toSdl(r);
    SDL_RenderFillRectF(renderer, &rect);
  }

  void outlineRect(const OutlineRectCommand& c) {
    float t = std::clamp(c.thickness, 0.0f, std::min(c.rect.w, c.rect.h) * 0.5f);
    if (t <= 0) return;
    const Rect& r = c.rect;
    fillRect({r.x, r.y, r.w, t}, c.color);
    fillRect({r.x, r.y + r.h - t, r.w, t}, c.color);
    fillRect({r.x, r.y + t, t, r.h - 2 * t}, c.color);
    fillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c.color);
  }

  SDL_Vertex vertex(float x, float y, Color c) { return {{x, y}, {c.r, c.g, c.b, c.a}, {0, 0}}; }

  void line(const LineCommand& c) {
    float dx = c.x2 - c.x1;
    float dy = c.y2 - c.y1;
    float length = std::hypot(dx, dy);
    if (c.thickness <= 1 || length == 0) {
      setColor(c.color);
      SDL_RenderDrawLineF(renderer, c.x1, c.y1, c.x2, c.y2);
      return;
    }
    float nx = -dy / length * c.thickness * 0.5f;
    float ny = dx / length * c.thickness * 0.5f;
    vertices = {vertex(c.x1 + nx, c.y1 + ny, c.color), vertex(c.x1 - nx, c.y1 - ny, c.color),
                vertex(c.x2 - nx, c.y2 - ny, c.color), vertex(c.x2 + nx, c.y2 + ny, c.color)};
    indices = {0, 1, 2, 0, 2, 3};
    drawShape(c.color.a == 255);
  }

  void circle(const CircleCommand& c) {
    if (!(c.radius > 0)) return;
    int segments = std::clamp(static_cast<int>(c.radius * 0.75f) + 12, 12, 128);
    auto at = [&](int i) {
      float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(segments);
      return SDL_FPoint{c.x + c.radius * std::cos(angle), c.y + c.radius * std::sin(angle)};
    };
    setColor(c.color);
    if (!c.filled) {
      points.clear();
      for (int i = 0; i <= segments; ++i) points.push_back(at(i % segments));
      SDL_RenderDrawLinesF(renderer, points.data(), static_cast<int>(points.size()));
      return;
    }
    vertices.clear();
    indices.clear();
    vertices.push_back(vertex(c.x, c.y, c.color));
    for (int i = 0; i < segments; ++i) {
      SDL_FPoint p = at(i);
      vertices.push_back(vertex(p.x, p.y, c.color));
      indices.insert(indices.end(), {0, 1 + i, 1 + (i + 1) % segments});
    }
    drawShape(c.color.a == 255);
  }

  bool ensureShapeSurface() {
    if (shapeSurface && shapeSurface->w == surface->w && shapeSurface->h == surface->h) return true;
    if (shapeSurface) SDL_FreeSurface(shapeSurface);
    shapeSurface = SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!shapeSurface) return false;
    // Kept clear between shapes: each shape clears what it wrote.
    std::memset(shapeSurface->pixels, 0, static_cast<std::size_t>(shapeSurface->pitch) * shapeSurface->h);
    SDL_SetSurfaceBlendMode(shapeSurface, SDL_BLENDMODE_BLEND);
    return true;
  }

  // The shape's corners as the software renderer takes them, when all are sane numbers.
  bool halfPixelCorners() {
    corners.clear();
    for (const SDL_Vertex& v : vertices) {
      const auto x = pixelOf(v.position.x), y = pixelOf(v.position.y);
      if (!x || !y) return false;
      corners.push_back({*x * 2, *y * 2});
    }
    return true;
  }

  // The shape's triangles first … last − 1 (by their place in indices) into rows, by the
  // renderer's own rule.
  void fillTriangles(const PixelRows& into, bool uniform, std::size_t first, std::size_t last,
                     RowExtents* touched = nullptr) {
    auto colour = [this](int index) {
      const SDL_Color c = vertices[static_cast<std::size_t>(index)].color;
      return Color{c.r, c.g, c.b, c.a};
    };
    const std::uint32_t only = argbOf(colour(0));
    for (std::size_t i = first * 3; i < last * 3 && i + 2 < indices.size(); i += 3) {
      const HalfPixelPoint& a = corners[static_cast<std::size_t>(indices[i])];
      const HalfPixelPoint& b = corners[static_cast<std::size_t>(indices[i + 1])];
      const HalfPixelPoint& d = corners[static_cast<std::size_t>(indices[i + 2])];
      if (uniform) {
        fillTriangle(into, a, b, d, only, touched);
        continue;
      }
      const Color ca = colour(indices[i]), cb = colour(indices[i + 1]), cd = colour(indices[i + 2]);
      // The corners' weights sum to the whole, so one colour at all three blends to itself.
      if (ca == cb && cb == cd)
        fillTriangle(into, a, b, d, argbOf(ca), touched);
      else
        fillTriangle(into, a, b, d, ca, cb, cd, touched);
    }
  }

  // Triangles first … last − 1 of a translucent shape laid out opaque on the side, then blended
  // over the frame once. SDL blends each triangle through a picture of its own bounding box, so a
  // fan of many costs many passes over the same pixels; the triangles do not overlap, so one pass
  // over them all gives the same pixels but where two share an edge.
  bool blendTriangles(bool uniform, std::size_t first, std::size_t last) {
    int x0 = std::numeric_limits<int>::max(), y0 = x0;
    int x1 = std::numeric_limits<int>::min(), y1 = x1;
    for (std::size_t i = first * 3; i < last * 3 && i < indices.size(); ++i) {
      const HalfPixelPoint& p = corners[static_cast<std::size_t>(indices[i])];
      x0 = std::min(x0, p.x / 2);
      y0 = std::min(y0, p.y / 2);
      x1 = std::max(x1, p.x / 2);
      y1 = std::max(y1, p.y / 2);
    }
    // A triangle covers at most its corners' box, one pixel past its far corners.
    const SDL_Rect box{x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3};
    const SDL_Rect clip = clips.empty() ? SDL_Rect{0, 0, frameWidth, frameHeight} : clips.back();
    SDL_Rect region{0, 0, 0, 0};
    if (!SDL_IntersectRect(&box, &clip, &region)) return true;  // nothing of it shows
    if (!ensureShapeSurface()) return false;
    PixelRows side;
    side.pixels = static_cast<std::uint32_t*>(shapeSurface->pixels);
    side.width = shapeSurface->w;
    side.height = shapeSurface->h;
    side.stride = shapeSurface->pitch / 4;
    side.clipX = region.x;
    side.clipY = region.y;
    side.clipW = region.w;
    side.clipH = region.h;
    shapeRows.reset(region.y, region.h);
    fillTriangles(side, uniform, first, last, &shapeRows);
    const bool own = ownBlitMatchesSdl();
    const PixelRows frameRows = rows();
    // The frame renderer sets the picture's clip lazily: keep what it holds.
    SDL_Rect held{0, 0, 0, 0};
    if (!own) {
      SDL_GetClipRect(surface, &held);
      SDL_SetClipRect(surface, nullptr);
    }
    // Only the pixels written are laid over the frame, then cleared again for the next shape.
    for (int i = 0; i < region.h; ++i) {
      const int from = shapeRows.first[static_cast<std::size_t>(i)];
      const int to = shapeRows.last[static_cast<std::size_t>(i)];
      if (from > to) continue;
      const int y = region.y + i;
      if (own) {
        blitOver(frameRows, side, from, y, to - from + 1, 1);
      } else {
        SDL_Rect span{from, y, to - from + 1, 1};
        SDL_Rect onto = span;
        SDL_BlitSurface(shapeSurface, &span, surface, &onto);
      }
      std::fill(side.pixels + static_cast<std::ptrdiff_t>(y) * side.stride + from,
                side.pixels + static_cast<std::ptrdiff_t>(y) * side.stride + to + 1, 0u);
    }
    if (!own) SDL_SetClipRect(surface, &held);
    return true;
  }

  // Whether the shape may be one SDL fills as a rectangle (two triangles of one colour whose
  // corners take only two places across and two down): those always go through SDL, whose rule
  // for them differs.
  bool mayBeRectangle() const {
    if (vertices.size() != 4) return false;
    const SDL_Color c = vertices.front().color;
    if (!std::ranges::all_of(vertices, [&c](const SDL_Vertex& v) {
          return v.color.r == c.r && v.color.g == c.g && v.color.b == c.b && v.color.a == c.a;
        }))
      return false;
    auto places = [this](auto coordinate) {
      std::array<float, 4> v{};
      for (std::size_t i = 0; i < 4; ++i) v[i] = coordinate(vertices[i].position);
      std::ranges::sort(v);
      return static_cast<int>(std::ranges::unique(v).begin() - v.begin());
    };
    return places([](const SDL_FPoint& p) { return p.x; }) <= 2 &&
           places([](const SDL_FPoint& p) { return p.y; }) <= 2;
  }

  // The shape held in vertices and indices. In memory, shapes are filled span by span (SDL tests
  // every pixel of each triangle's box, and a fan's boxes overlap many times). A translucent shape
  // of five or more corners is blended in one pass; one of three or four, triangle by triangle as
  // SDL blends it.
  void drawShape(bool opaque) {
    if (direct && vertices.size() >= 3 && !mayBeRectangle() && halfPixelCorners()) {
      const SDL_Color first = vertices.front().color;
      const bool uniform = std::ranges::all_of(vertices, [&first](const SDL_Vertex& v) {
        return v.color.r == first.r && v.color.g == first.g && v.color.b == first.b && v.color.a == first.a;
      });
      const std::size_t triangles = indices.size() / 3;
      if (opaque) {
        fillTriangles(rows(), uniform, 0, triangles);
        return;
      }
      if (std::ranges::all_of(vertices, [](const SDL_Vertex& v) { return v.color.a == 0; })) return;
      if (vertices.size() >= 5) {
        if (blendTriangles(uniform, 0, triangles)) return;
      } else {
        bool done = true;
        for (std::size_t t = 0; t < triangles && done; ++t) done = blendTriangles(uniform, t, t + 1);
        if (done) return;
      }
    }
    SDL_SetRenderDrawBlendMode(renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
  }

  // Pictures whose files were rewritten since the last frame are read again when next drawn.
  void forgetRewrittenSprites() {
    if (SpriteFiles::version() == spriteFilesSeen) return;
    const SpriteFiles::Changes changes = SpriteFiles::since(spriteFilesSeen);
    spriteFilesSeen = SpriteFiles::version();
    auto forget = [this](std::unordered_map<std::string, SDL_Texture*>::iterator it) {
      if (it->second) SDL_DestroyTexture(it->second);
      return sprites.erase(it);
    };
    if (changes.all) {
      for (auto it = sprites.begin(); it != sprites.end();) it = forget(it);
      return;
    }
    for (const std::string& path : changes.paths) {
      if (auto it = sprites.find(path); it != sprites.end()) forget(it);
    }
  }

  void polygon(const PolygonCommand& c) {
    if (c.points.size() < 3) return;
    // A corner that is not a number would make SDL draw garbage: the shape is left out.
    if (std::ranges::any_of(c.points, [](Vec2 p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }))
      return;
    const Color last = c.colors.empty() ? Color{} : c.colors.back();
    vertices.clear();
    indices.clear();
    bool opaque = true;
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      const Color color = i < c.colors.size() ? c.colors[i] : last;
      opaque = opaque && color.a == 255;
      vertices.push_back(vertex(c.points[i].x, c.points[i].y, color));
      if (i >= 2) indices.insert(indices.end(), {0, static_cast<int>(i) - 1, static_cast<int>(i)});
    }
    drawShape(opaque);
  }

  // A picture made in memory replaces what the name held; the same picture again costs nothing.
  void picture(const PictureCommand& c) {
    if (!c.picture || c.picture->empty()) return;
    auto& held = pictures[c.name];
    if (held.source == c.picture.get()) return;
    if (held.texture) SDL_DestroyTexture(held.texture);
    held.scaled.clear();
    held.source = c.picture.get();
    held.keep = c.picture;
    held.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                     c.picture->width(), c.picture->height());
    if (!held.texture) return;
    SDL_UpdateTexture(held.texture, nullptr, c.picture->bytes().data(), c.picture->width() * 4);
    bool opaque = true;
    for (std::size_t i = 3; i < c.picture->bytes().size() && opaque; i += 4)
      opaque = c.picture->bytes()[i] == 255;
    // An opaque picture is copied, not blended: the cheapest way to fill the screen.
    SDL_SetTextureBlendMode(held.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    held.opaque = opaque;
  }

  SDL_Texture* spriteTexture(const std::string& path) {
    if (auto it = pictures.find(path); it != pictures.end()) return it->second.texture;
    if (auto it = sprites.find(path); it != sprites.end()) return it->second;
    std::string name = path;
    if (std::filesystem::path(path).extension().empty()) name += ".png";
    std::optional<std::filesystem::path> file = resolve ? resolve(name) : std::nullopt;
    SDL_Texture* texture = nullptr;
    if (!file) {
      log::warning("Sprite not found: " + path);
    } else if (!(texture = IMG_LoadTexture(renderer, file->string().c_str()))) {
      log::warning("Sprite " + path + " cannot be read: " + IMG_GetError());
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    sprites.emplace(path, texture);
    return texture;
  }

  // A picture made in memory, upright and wholly inside the clip, drawn by our own loop from a
  // copy scaled once: a translucent one when scaled or tinted (SDL's loop for that is the slowest
  // it has), an opaque one when untinted (SDL converts every pixel's byte order on the way).
  bool drawPictureOurselves(const SpriteCommand& c) {
    if (!direct || c.rotation != 0 || c.flipX) return false;
    auto it = pictures.find(c.path);
    if (it == pictures.end() || !it->second.texture || !it->second.keep) return false;
    HeldPicture& held = it->second;
    const auto x = pixelOf(c.destination.x), y = pixelOf(c.destination.y);
    const auto w = pixelOf(c.destination.w), h = pixelOf(c.destination.h);
    if (!x || !y || !w || !h || *w <= 0 || *h <= 0) return false;
    const int pw = held.keep->width(), ph = held.keep->height();
    const SDL_Rect source =
        c.source.w <= 0 || c.source.h <= 0 ? SDL_Rect{0, 0, pw, ph} : outerPixels(c.source);
    if (source.x < 0 || source.y < 0 || source.w <= 0 || source.h <= 0 || source.x + source.w > pw ||
        source.y + source.h > ph)
      return false;
    const bool tinted = !(c.tint.r == 255 && c.tint.g == 255 && c.tint.b == 255 && c.tint.a == 255);
    if (held.opaque ? tinted : !tinted && source.w == *w && source.h == *h) return false;
    if (*x < 0 || *y < 0 || *x + *w > frameWidth || *y + *h > frameHeight) return false;
    const PixelRows frameRows = rows();
    if (!frameRows.holds(*x, *y, *w, *h)) return false;
    if (c.tint.a == 0) return true;  // nothing shows
    auto copy = std::ranges::find_if(held.scaled, [&](const ScaledCopy& s) {
      return s.picture.width() == *w && s.picture.height() == *h && s.source.x == source.x &&
             s.source.y == source.y && s.source.w == source.w && s.source.h == source.h;
    });
    if (copy == held.scaled.end()) {
      held.scaled.push_front(
          {source, ScaledPicture(*held.keep, source.x, source.y, source.w, source.h, *w, *h)});
      if (held.scaled.size() > scaledCopiesKept) held.scaled.pop_back();
    } else {
      held.scaled.splice(held.scaled.begin(), held.scaled, copy);
    }
    if (held.opaque)
      copyPicture(frameRows, *x, *y, held.scaled.front().picture);
    else
      blendPicture(frameRows, *x, *y, held.scaled.front().picture, c.tint);
    return true;
  }

  void sprite(const SpriteCommand& c) {
    if (drawPictureOurselves(c)) return;
    SDL_Texture* texture = spriteTexture(c.path);
    if (!texture) {
      fillRect(c.destination, {255, 0, 255, 255});
      return;
    }
    SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
    SDL_SetTextureAlphaMod(texture, c.tint.a);
    SDL_FRect destination = toSdl(c.destination);
    bool whole = c.source.w <= 0 || c.source.h <= 0;
    SDL_Rect source = outerPixels(c.source);
    // The plain copy where nothing turns or flips: the software renderer's turning path costs
    // several times as much even at no angle.
    if (c.rotation == 0 && !c.flipX) {
      SDL_RenderCopyF(renderer, texture, whole ? nullptr : &source, &destination);
      return;
    }
    SDL_RenderCopyExF(renderer, texture, whole ? nullptr : &source, &destination, c.rotation, nullptr,
                      c.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }

  const CachedText* textTexture(const TextCommand& c) {
    TextKey key{c.text,    std::clamp(static_cast<int>(std::lround(c.size)), 1, 512),
                c.color.r, c.color.g,
                c.color.b, FontStyle::Regular};
    if (auto it = textIndex.find(key); it != textIndex.end()) {
      texts.splice(texts.begin(), texts, it->second);
      return &*it->second;
    }
    PixelTexture picture =
        fonts.render(c.text, static_cast<float>(key.size), {c.color.r, c.color.g, c.color.b, 255}, key.style);
    if (picture.empty()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                             picture.width(), picture.height());
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, picture.bytes().data(), picture.width() * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    texts.push_front({key, texture, picture.width(), picture.height()});
    textIndex.emplace(std::move(key), texts.begin());
    while (texts.size() > std::max<std::size_t>(options.textCacheSize, 1)) {
      SDL_DestroyTexture(texts.back().texture);
      textIndex.erase(texts.back().key);
      texts.pop_back();
    }
    return &texts.front();
  }

  void text(const TextCommand& c) {
    if (c.text.empty() || c.color.a == 0) return;
    const CachedText* cached = textTexture(c);
    if (!cached) return;
    SDL_SetTextureAlphaMod(cached->texture, c.color.a);
    float x = c.x;
    if (c.align == TextAlign::Center) x -= cached->width * 0.5f;
    if (c.align == TextAlign::Right) x -= static_cast<float>(cached->width);
    SDL_FRect destination{std::round(x), std::round(c.y), static_cast<float>(cached->width),
                          static_cast<float>(cached->height)};
    SDL_RenderCopyF(renderer, cached->texture, nullptr, &destination);
  }

  void distortInto(float strength, float time) {
    float amplitude = strength * distortionMaxShift * static_cast<float>(frameWidth);
    for (int y = 0; y < frameHeight; y += distortionSliceHeight) {
      int h = std::min(distortionSliceHeight, frameHeight - y);
      float phase = static_cast<float>(y) / static_cast<float>(frameHeight) * 6 * std::numbers::pi_v<float>;
      int shift = static_cast<int>(std::lround(amplitude * std::sin(phase + time * 6)));
      SDL_Rect source{0, y, frameWidth, h};
      SDL_Rect destination{shift, y, frameWidth, h};
      SDL_RenderCopy(renderer, frame, &source, &destination);
      if (shift != 0) {
        // What slides off one edge comes back at the other.
        destination.x = shift > 0 ? shift - frameWidth : shift + frameWidth;
        SDL_RenderCopy(renderer, frame, &source, &destination);
      }
    }
  }

  // The finished memory picture copied into the window's own, letterboxed, and shown.
  void presentIntoWindow() {
    SDL_RenderFlush(renderer);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown) return;
    const float scale = std::min(static_cast<float>(shown->w) / static_cast<float>(frameWidth),
                                 static_cast<float>(shown->h) / static_cast<float>(frameHeight));
    const int w = std::max(static_cast<int>(std::lround(static_cast<float>(frameWidth) * scale)), 1);
    const int h = std::max(static_cast<int>(std::lround(static_cast<float>(frameHeight) * scale)), 1);
    letterbox = {(shown->w - w) / 2, (shown->h - h) / 2, w, h};
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    if (w != shown->w || h != shown->h) SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0));
    SDL_Rect to = letterbox;
    if (w == frameWidth && h == frameHeight)
      SDL_BlitSurface(surface, nullptr, shown, &to);
    else
      SDL_BlitScaled(surface, nullptr, shown, &to);
    SDL_UpdateWindowSurface(window);
  }

  void drawWeatherOf(const ScreenEffects& effects) {
    weather.clear();
    drawWeather(effects, static_cast<float>(frameWidth), static_cast<float>(frameHeight), weather);
    for (const DrawCommand& command : weather.commands) {
      if (const auto* shape = std::get_if<PolygonCommand>(&command)) polygon(*shape);
    }
  }

  // The slices' shifts of distortInto done on the frame's own rows: each row turns sideways,
  // what leaves one edge coming back at the other.
  void distortInPlace(float strength, float time) {
    const float amplitude = strength * distortionMaxShift * static_cast<float>(frameWidth);
    if (amplitude == 0) return;
    const PixelRows p = rows();
    std::vector<std::uint32_t> row(static_cast<std::size_t>(frameWidth));
    for (int y = 0; y < frameHeight; y += distortionSliceHeight) {
      const float phase =
          static_cast<float>(y) / static_cast<float>(frameHeight) * 6 * std::numbers::pi_v<float>;
      const int shift = static_cast<int>(std::lround(amplitude * std::sin(phase + time * 6)));
      const int turn = ((shift % frameWidth) + frameWidth) % frameWidth;
      if (turn == 0) continue;
      for (int r = y; r < std::min(y + distortionSliceHeight, frameHeight); ++r) {
        std::uint32_t* line = p.pixels + static_cast<std::ptrdiff_t>(r) * p.stride;
        std::copy(line, line + frameWidth, row.begin());
        for (int x = 0; x < frameWidth; ++x) line[(x + turn) % frameWidth] = row[static_cast<std::size_t>(x)];
      }
    }
  }

  void scanlines(float strength) {
    fillRect({0, 0, static_cast<float>(frameWidth), static_cast<float>(frameHeight)},
             {255, 255, 255, static_cast<std::uint8_t>(40 * strength)});
    scanlineRows.clear();
    for (int y = 0; y < frameHeight; y += scanlineSpacing) scanlineRows.push_back({0, y, frameWidth, 1});
    setColor({0, 0, 0, static_cast<std::uint8_t>(150 * strength)});
    SDL_RenderFillRects(renderer, scanlineRows.data(), static_cast<int>(scanlineRows.size()));
  }
};

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::create(Window& window, ResourceResolver resolve,
                                                 SdlRendererOptions options) {
  auto* sdlWindow = static_cast<SDL_Window*>(window.nativeHandle());
  Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  if (window.vsync()) flags |= SDL_RENDERER_PRESENTVSYNC;
  SDL_Renderer* renderer = SDL_CreateRenderer(sdlWindow, -1, flags);
  if (!renderer) {
    log::warning(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
    renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer) {
    log::error(std::string("Cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (options.logicalWidth > 0 && options.logicalHeight > 0 &&
      (options.frameInMemory || openGlOnProcessor(renderer))) {
    // OpenGL emulated on the processor costs far more than our own drawing into memory.
    const int w = options.logicalWidth;
    const int h = options.logicalHeight;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* memory = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (memory) {
      // The window's own picture straight from the display server, not through OpenGL again.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      SDL_DestroyRenderer(renderer);
      renderer = memory;
      impl->surface = surface;
      log::info("Drawing into memory, copied into the window");
    } else if (surface) {
      SDL_FreeSurface(surface);
    }
  }
  impl->renderer = renderer;
  impl->window = sdlWindow;
  impl->resolve = std::move(resolve);
  impl->options = options;
  std::unique_ptr<SdlRenderer> result(new SdlRenderer(std::move(impl)));
  log::info("Drawing with the " + result->backendName() + " renderer" +
            (window.vsync() && !result->impl_->surface ? ", vsync on" : ""));
  return result;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, ResourceResolver resolve,
                                                          SdlRendererOptions options) {
  if (width <= 0 || height <= 0) {
    log::error("Cannot draw into a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    log::error(std::string("Cannot create a software renderer: ") + SDL_GetError());
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->renderer = renderer;
  impl->surface = surface;
  impl->resolve = std::move(resolve);
  impl->options = options;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::beginFrame(Color clear) {
  Impl& s = *impl_;
  s.inFrame = s.ensureFrameTextures();
  if (!s.inFrame) return;
  SDL_SetRenderTarget(s.renderer, s.direct ? nullptr : s.frame);
  s.clips.clear();
  SDL_RenderSetClipRect(s.renderer, nullptr);
  if (s.direct) {
    // Cleared when something is first drawn, unless that is an opaque picture over all of it.
    s.pendingClear = argbOf(clear);
    return;
  }
  SDL_SetRenderDrawColor(s.renderer, clear.r, clear.g, clear.b, clear.a);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_RenderClear(s.renderer);
}

void SdlRenderer::draw(const DrawList& list) {
  Impl& s = *impl_;
  if (!s.inFrame) beginFrame();
  if (!s.inFrame) return;
  s.forgetRewrittenSprites();
  for (const DrawCommand& command : list.commands) {
    if (const auto* push = std::get_if<PushClipCommand>(&command)) {
      s.pushClip(push->rect);
      continue;
    }
    if (std::holds_alternative<PopClipCommand>(command)) {
      s.popClip();
      continue;
    }
    if (s.clippedAway()) continue;
    if (s.pendingClear && !std::holds_alternative<PictureCommand>(command)) {
      if (s.coversFrame(command))
        s.pendingClear.reset();
      else
        s.settleClear();
    }
    std::visit(
        [&s](const auto& c) {
          using T = std::decay_t<decltype(c)>;
          if constexpr (std::is_same_v<T, FillRectCommand>)
            s.fillRect(c.rect, c.color);
          else if constexpr (std::is_same_v<T, OutlineRectCommand>)
            s.outlineRect(c);
          else if constexpr (std::is_same_v<T, LineCommand>)
            s.line(c);
          else if constexpr (std::is_same_v<T, CircleCommand>)
            s.circle(c);
          else if constexpr (std::is_same_v<T, SpriteCommand>)
            s.sprite(c);
          else if constexpr (std::is_same_v<T, PolygonCommand>)
            s.polygon(c);
          else if constexpr (std::is_same_v<T, PictureCommand>)
            s.picture(c);
          else if constexpr (std::is_same_v<T, TextCommand>)
            s.text(c);
        },
        command);
  }
  if (!s.clips.empty()) {
    s.logUnbalancedClip();
    s.clips.clear();
    s.applyClip();
  }
}

void SdlRenderer::applyEffects(const ScreenEffects& effects) {
  Impl& s = *impl_;
  if (!s.inFrame) return;
  s.settleClear();
  if (s.direct) {
    s.clips.clear();
    s.applyClip();
    s.distortInPlace(unitOrZero(effects.distortion), std::isfinite(effects.time) ? effects.time : 0.0f);
    if (const float flash = unitOrZero(effects.scanlines); flash > 0) s.scanlines(flash);
    s.drawWeatherOf(effects);
    return;
  }
  // Always through the slices, even at strength 0: that copy is exact by construction.
  SDL_SetRenderTarget(s.renderer, s.scratch);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_NONE);
  SDL_RenderClear(s.renderer);
  s.distortInto(unitOrZero(effects.distortion), std::isfinite(effects.time) ? effects.time : 0.0f);
  float flash = unitOrZero(effects.scanlines);
  if (flash > 0) s.scanlines(flash);
  s.drawWeatherOf(effects);
  std::swap(s.frame, s.scratch);
  SDL_SetRenderTarget(s.renderer, s.frame);
}

void SdlRenderer::endFrame() {
  Impl& s = *impl_;
  if (!s.inFrame) return;
  s.settleClear();
  s.inFrame = false;
  SDL_SetRenderTarget(s.renderer, nullptr);
  SDL_RenderSetClipRect(s.renderer, nullptr);
  if (s.direct && s.window) {
    s.presentIntoWindow();
    return;
  }
  if (s.direct) {
    SDL_RenderPresent(s.renderer);
    return;
  }
  auto [outW, outH] = s.outputSize();
  // Letterboxed: the logical picture keeps its shape in any window.
  float scale = std::min(static_cast<float>(outW) / s.frameWidth, static_cast<float>(outH) / s.frameHeight);
  int w = std::max(static_cast<int>(std::lround(s.frameWidth * scale)), 1);
  int h = std::max(static_cast<int>(std::lround(s.frameHeight * scale)), 1);
  s.letterbox = {(outW - w) / 2, (outH - h) / 2, w, h};
  SDL_SetTextureScaleMode(
      s.frame, (w == s.frameWidth && h == s.frameHeight) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.frame, nullptr, &s.letterbox);
  SDL_RenderPresent(s.renderer);
}

Vec2 SdlRenderer::size() const {
  if (impl_->frame || impl_->direct)
    return {static_cast<float>(impl_->frameWidth), static_cast<float>(impl_->frameHeight)};
  auto [w, h] = impl_->logicalSize();
  return {static_cast<float>(w), static_cast<float>(h)};
}

std::optional<PixelTexture> SdlRenderer::readPixels() {
  Impl& s = *impl_;
  s.settleClear();
  if (!s.frame && !s.direct) return std::nullopt;
  SDL_Texture* previous = SDL_GetRenderTarget(s.renderer);
  SDL_SetRenderTarget(s.renderer, s.direct ? nullptr : s.frame);
  PixelTexture picture(s.frameWidth, s.frameHeight);
  int failed = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture.bytes().data(),
                                    s.frameWidth * 4);
  SDL_SetRenderTarget(s.renderer, previous);
  if (failed) {
    log::error(std::string("Cannot read the picture back: ") + SDL_GetError());
    return std::nullopt;
  }
  return picture;
}

void SdlRenderer::setLogicalSize(int width, int height) {
  if (impl_->window && impl_->surface) {
    log::warning("The picture in memory keeps its size; the window letterboxes it");
    return;
  }
  impl_->options.logicalWidth = std::max(width, 0);
  impl_->options.logicalHeight = std::max(height, 0);
}

void SdlRenderer::setVsync(bool on) {
  if (impl_->window && impl_->surface) return;  // a picture in memory waits for nothing
  if (SDL_RenderSetVSync(impl_->renderer, on ? 1 : 0) != 0) {
    log::warning(std::string("Cannot change vsync: ") + SDL_GetError());
  }
}

Vec2 SdlRenderer::windowToLogical(Vec2 position) const {
  const Impl& s = *impl_;
  if (s.window) {
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    auto [outW, outH] = s.outputSize();
    if (windowW > 0 && windowH > 0) {
      position.x *= static_cast<float>(outW) / static_cast<float>(windowW);
      position.y *= static_cast<float>(outH) / static_cast<float>(windowH);
    }
  }
  if (s.letterbox.w <= 0 || s.letterbox.h <= 0) return position;
  return {(position.x - s.letterbox.x) * s.frameWidth / static_cast<float>(s.letterbox.w),
          (position.y - s.letterbox.y) * s.frameHeight / static_cast<float>(s.letterbox.h)};
}

const TextMeasurer& SdlRenderer::textMeasurer() const { return impl_->fonts; }

std::string SdlRenderer::backendName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0) return "unknown";
  return info.name;
}

}  // namespace dojo::platform
