/*
 * Holds pictures as tightly packed RGBA bytes and carries them to and from PNG through SDL_image.
 * Loading converts whatever was decoded to RGBA and copies it row by row, dropping any padding.
 * Saving encodes into a byte vector through a custom SDL stream, then writes that vector to a
 * partial file which is renamed onto the target.
 */
#include "platform/drawing/PixelTexture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

namespace dojo::platform {

namespace {

// An SDL stream that appends into a byte vector, so PNGs can be encoded without a file.
struct MemoryStream {
  // Borrowed, not owned: the vector must outlive the stream, which holds in encodePng because both
  // are its locals.
  std::vector<std::uint8_t>* out;
  Sint64 position = 0;
};

Sint64 streamSize(SDL_RWops* rw) {
  return static_cast<Sint64>(static_cast<MemoryStream*>(rw->hidden.unknown.data1)->out->size());
}

Sint64 streamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* stream = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? stream->position : streamSize(rw);
  // A position past the end is allowed and changes nothing by itself; the next write grows the
  // vector and leaves zeros in the gap.
  if (base + offset < 0) return SDL_SetError("seek before start");
  stream->position = base + offset;
  return stream->position;
}

// Encoding only writes, so reads report that nothing was delivered.
size_t streamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

size_t streamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* stream = static_cast<MemoryStream*>(rw->hidden.unknown.data1);
  std::size_t bytes = size * count;
  std::size_t end = static_cast<std::size_t>(stream->position) + bytes;
  // Grows only when the write passes the end, so a write after seeking back overwrites bytes in
  // place and keeps what follows.
  if (stream->out->size() < end) stream->out->resize(end);
  if (bytes > 0) std::memcpy(stream->out->data() + stream->position, data, bytes);
  stream->position = static_cast<Sint64>(end);
  return count;
}

int streamClose(SDL_RWops* rw) {
  // Frees just the SDL_RWops; the MemoryStream and its vector belong to the caller.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

PixelTexture::PixelTexture(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // Widened to size_t before multiplying, so a large picture does not overflow int.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

std::optional<PixelTexture> PixelTexture::loadPng(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<PixelTexture> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) return fail("cannot read " + path.string() + ": " + IMG_GetError());
  // RGBA32 names the byte order R, G, B, A in memory on both little and big endian machines, which
  // is the layout pixels_ uses.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return fail("cannot convert " + path.string() + ": " + SDL_GetError());

  // SDL requires the lock before the pixels of some surfaces may be read, so the copy has to
  // finish before the unlock.
  SDL_LockSurface(rgba);
  PixelTexture texture = fromRows(rgba->w, rgba->h, rgba->pixels, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

PixelTexture PixelTexture::fromRows(int width, int height, const void* rows, int pitch) {
  PixelTexture texture(width, height);
  const auto* source = static_cast<const std::uint8_t*>(rows);
  std::size_t row = static_cast<std::size_t>(texture.width_) * 4;
  for (int y = 0; y < texture.height_; ++y) {
    // Copied per row because pitch may exceed the row's own bytes: a width of 3 at pitch 16 copies
    // 12 bytes and skips 4. The signed offset also permits a negative pitch, with rows pointing at
    // the top row.
    std::memcpy(texture.pixels_.data() + y * row, source + static_cast<std::ptrdiff_t>(y) * pitch, row);
  }
  return texture;
}

Color PixelTexture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void PixelTexture::setPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

float PixelTexture::alphaAt(float u, float v) const {
  // The negated range test turns NaN away as well, which must not reach the casts to int below.
  if (empty() || !(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return 0;
  // A coordinate of exactly 1 would land one past the end: at width 10, u = 0.95 gives column 9,
  // while u = 1 gives 10 and is pulled back to 9.
  int x = std::min(static_cast<int>(u * width_), width_ - 1);
  int y = std::min(static_cast<int>(v * height_), height_ - 1);
  return pixel(x, y).a / 255.0f;
}

bool PixelTexture::isFlat() const {
  // Compares all four bytes with the first pixel, so a difference in alpha alone counts. With one
  // pixel or none the loop does not run.
  for (std::size_t i = 4; i < pixels_.size(); i += 4) {
    if (std::memcmp(pixels_.data() + i, pixels_.data(), 4) != 0) return false;
  }
  return true;
}

std::vector<std::uint8_t> PixelTexture::encodePng() const {
  std::vector<std::uint8_t> png;
  if (empty()) return png;
  // SDL only reads the pixels here, the cast serves its C signature.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                                            height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return png;
  MemoryStream stream{&png};
  SDL_RWops* rw = SDL_AllocRW();
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = streamSize;
    rw->seek = streamSeek;
    rw->read = streamRead;
    rw->write = streamWrite;
    rw->close = streamClose;
    rw->hidden.unknown.data1 = &stream;
    // The final 1 hands rw over to SDL_image, which closes it through streamClose, so it must not
    // be freed here. Clearing on failure drops half-written bytes, and callers take an empty
    // result as the sign of failure.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) png.clear();
  }
  SDL_FreeSurface(surface);
  return png;
}

std::optional<std::string> PixelTexture::savePng(const std::filesystem::path& path) const {
  if (empty()) return "cannot save an empty picture as " + path.string();
  std::vector<std::uint8_t> png = encodePng();
  if (png.empty()) return "cannot encode PNG for " + path.string() + ": " + IMG_GetError();
  // Written beside the target and renamed, so a crash never leaves half a picture.
  std::filesystem::path partial = path;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Stream errors stick, so this one test covers a failed open, write or flush.
    if (!out.flush()) {
      std::error_code ignored;
      std::filesystem::remove(partial, ignored);
      return "cannot write " + path.string();
    }
  }
  // The block above has closed the file by now, as some platforms refuse to rename an open one. If
  // the rename fails, the partial file is removed.
  std::error_code renameError;
  std::filesystem::rename(partial, path, renameError);
  if (renameError) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return "cannot write " + path.string() + ": " + renameError.message();
  }
  return std::nullopt;
}

}  // namespace dojo::platform
