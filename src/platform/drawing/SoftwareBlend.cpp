/*
 * Fills and pictures are laid over a frame in memory row by row, with integer arithmetic only. The
 * rectangle functions first cut their area to the frame's clip and then walk the rows left, while
 * the two that take a ScaledPicture do no clipping and rely on the caller. Translucent fills and
 * pictures meet in blendBytes, which wants colours already multiplied by alpha; blitOver goes
 * through blitRun, whose rounding differs, so the two paths are not interchangeable.
 */
#include "platform/drawing/SoftwareBlend.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dojo::platform {

namespace {

// One pixel of blitOver.
constexpr std::uint32_t blitPixel(std::uint32_t source, std::uint32_t pixel) {
  const std::uint32_t a = source >> 24;
  // Both shortcuts are needed for exact results: the sum below shifts by 8 instead of dividing by
  // 255, so at a = 255 a byte of 255 would come out as 254, and at a = 0 the frame would darken
  // likewise.
  if (a == 0) return pixel;
  if (a == 255) return source;
  constexpr std::uint32_t lanes = 0x00FF00FF;
  const std::uint32_t s = source | 0xFF000000u;
  // Two bytes are worked on at once, each in a 16-bit lane that holds 255 × 255 without spilling
  // over. With a = 128, a source byte of 200 over 100 gives 100 + 49 = 149.
  const std::uint32_t even = (((s & lanes) * a) >> 8 & lanes) + (((pixel & lanes) * (255 - a)) >> 8 & lanes);
  const std::uint32_t odd =
      ((((s >> 8) & lanes) * a) >> 8 & lanes) + ((((pixel >> 8) & lanes) * (255 - a)) >> 8 & lanes);
  return even | (odd << 8);
}

// Takes four pixels at a time where SSE2 exists and leaves the last zero to three to blitPixel, so
// both must keep the same arithmetic.
void blitRun(std::uint32_t* pixels, const std::uint32_t* source, std::size_t count) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= count; i += 4) {
    auto* at = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i dst = _mm_loadu_si128(at);
    const __m128i alpha = _mm_srli_epi32(src, 24);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    const __m128i solid = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
    const __m128i s = _mm_or_si128(src, opaque);
    auto half = [&](__m128i from, __m128i onto, __m128i original) {
      // Copies each pixel's alpha into all four of its lanes. It comes from the untouched source,
      // because s has its alpha byte forced to 255.
      const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(original, 0xFF), 0xFF);
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(from, a), 8),
                           _mm_srli_epi16(_mm_mullo_epi16(onto, _mm_sub_epi16(full, a)), 8));
    };
    const __m128i low =
        half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(src, zero));
    const __m128i high =
        half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(src, zero));
    __m128i out = _mm_packus_epi16(low, high);
    // The masks do what blitPixel's early returns do: clear pixels keep the frame's value, solid
    // ones take the source's, and the blended sum stays only for the rest.
    out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                       _mm_or_si128(_mm_and_si128(clear, dst), _mm_and_si128(solid, src)));
    _mm_storeu_si128(at, out);
  }
#endif
  for (; i < count; ++i) pixels[i] = blitPixel(source[i], pixels[i]);
}

// The plain loops below are built twice where the processor may offer wider steps: once for any
// x86-64 and once for one with AVX2, picked when the program starts (the same integer sums).
#if defined(__GNUC__) && defined(__x86_64__) && defined(__ELF__)
#define DOJO_WIDER_STEPS __attribute__((target_clones("avx2", "default")))
#else
#define DOJO_WIDER_STEPS
#endif

// bytes[i] = ready[i] + bytes[i] × inverse[i] / 255: one blend over a run of premultiplied pixels,
// byte by byte in 16-bit steps so the compiler does many at once.
DOJO_WIDER_STEPS void blendBytes(std::uint8_t* bytes, const std::uint8_t* ready, const std::uint8_t* inverse,
                                 std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // The product is at most 65025, so it fits 16 bits; the sum on the next line is done in int
    // and cannot wrap. For 127 × 100 = 12700 it gives (12700 + 1 + 49) >> 8 = 49.
    const auto x = static_cast<std::uint16_t>(inverse[i] * bytes[i]);
    bytes[i] = static_cast<std::uint8_t>(ready[i] + ((x + 1 + (x >> 8)) >> 8));
  }
}

}  // namespace

void blendFill(const PixelRows& frame, int x, int y, int w, int h, Color color) {
  const int x0 = std::max(x, frame.clipX);
  const int y0 = std::max(y, frame.clipY);
  const int x1 = std::min(x + w, frame.clipX + frame.clipW);
  const int y1 = std::min(y + h, frame.clipY + frame.clipH);
  if (x0 >= x1 || y0 >= y1 || color.a == 0) return;
  const unsigned a = color.a;
  // The colour premultiplied by its alpha, in the frame's byte order (B G R A), repeated over a
  // stretch the loop takes at once: a fill allocates nothing, however small or large.
  constexpr std::size_t stretch = 256;
  const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(div255(color.b * a)),
                                 static_cast<std::uint8_t>(div255(color.g * a)),
                                 static_cast<std::uint8_t>(div255(color.r * a)), color.a};
  // Counted in bytes. A fill 100 pixels wide is 400 bytes, blended as 256 and then 144; the
  // stretch must stay a multiple of 4 so that each piece starts on a blue byte.
  const auto count = static_cast<std::size_t>(x1 - x0) * 4;
  const std::size_t pattern = std::min(count, stretch);
  std::array<std::uint8_t, stretch> ready;
  std::array<std::uint8_t, stretch> inverse;
  for (std::size_t i = 0; i < pattern; ++i) ready[i] = pixel[i % 4];
  std::fill(inverse.begin(), inverse.begin() + static_cast<std::ptrdiff_t>(pattern),
            static_cast<std::uint8_t>(255 - a));
  for (int row = y0; row < y1; ++row) {
    auto* p =
        reinterpret_cast<std::uint8_t*>(frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride + x0);
    for (std::size_t done = 0; done < count; done += stretch)
      blendBytes(p + done, ready.data(), inverse.data(), std::min(stretch, count - done));
  }
}

// Unlike blendFill, this has no early return for zero alpha: the value is written whole, alpha
// byte included.
void solidFill(const PixelRows& frame, int x, int y, int w, int h, std::uint32_t argb) {
  const int x0 = std::max(x, frame.clipX);
  const int y0 = std::max(y, frame.clipY);
  const int x1 = std::min(x + w, frame.clipX + frame.clipW);
  const int y1 = std::min(y + h, frame.clipY + frame.clipH);
  if (x0 >= x1 || y0 >= y1) return;
  for (int row = y0; row < y1; ++row) {
    std::uint32_t* p = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride;
    std::fill(p + x0, p + x1, argb);
  }
}

void blendPicture(const PixelRows& frame, int x, int y, ScaledPicture& picture, Color tint) {
  // Must come before the rows are read, as they have to match this tint. Only the pixels inside
  // the runs are touched; from and count are in pixels, hence the factors of 4.
  picture.prepare(tint);
  for (const ScaledPicture::Run& run : picture.runs()) {
    auto* p = reinterpret_cast<std::uint8_t*>(
        frame.pixels + static_cast<std::ptrdiff_t>(y + run.row) * frame.stride + x + run.from);
    const auto at = static_cast<std::size_t>(run.from) * 4;
    blendBytes(p, picture.readyRow(run.row) + at, picture.inverseRow(run.row) + at,
               static_cast<std::size_t>(run.count) * 4);
  }
}

void blitOver(const PixelRows& frame, const PixelRows& source, int x, int y, int w, int h) {
  const int x0 = std::max(x, frame.clipX);
  const int y0 = std::max(y, frame.clipY);
  const int x1 = std::min(x + w, frame.clipX + frame.clipW);
  const int y1 = std::min(y + h, frame.clipY + frame.clipH);
  if (x0 >= x1 || y0 >= y1) return;
  // The same row and x0 index both pictures, each with its own stride, so source must cover the
  // clipped rectangle; its own clip is not consulted.
  for (int row = y0; row < y1; ++row)
    blitRun(frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.stride + x0,
            source.pixels + static_cast<std::ptrdiff_t>(row) * source.stride + x0,
            static_cast<std::size_t>(x1 - x0));
}

void copyPicture(const PixelRows& frame, int x, int y, ScaledPicture& picture) {
  // A white, opaque tint leaves the colours unchanged, so the prepared rows can be copied whole
  // without their inverse alphas.
  picture.prepare({255, 255, 255, 255});
  const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
  for (int row = 0; row < picture.height(); ++row)
    std::memcpy(frame.pixels + static_cast<std::ptrdiff_t>(y + row) * frame.stride + x, picture.readyRow(row),
                rowBytes);
}

}  // namespace dojo::platform
