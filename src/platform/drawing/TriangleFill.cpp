#include "platform/drawing/TriangleFill.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace dojo::platform {

namespace {

constexpr int fixedBits = 1;

std::int64_t cross(HalfPixelPoint a, HalfPixelPoint b, std::int64_t cx, std::int64_t cy) {
  return static_cast<std::int64_t>(b.x - a.x) * (cy - a.y) -
         static_cast<std::int64_t>(b.y - a.y) * (cx - a.x);
}

bool topLeft(HalfPixelPoint a, HalfPixelPoint b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
  std::int64_t q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return q;
}

struct Edge {
  std::int64_t row, stepX, stepY, bias;
};

// What the rule needs of one triangle clipped to the frame: the box to walk and the three edges'
// values at its first pixel's middle; empty when nothing of it can show.
struct Setup {
  bool empty = true;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::int64_t area = 0;
  Edge edges[3]{};
};

Setup setUp(const PixelRows& frame, HalfPixelPoint a, HalfPixelPoint b, HalfPixelPoint c) {
  Setup s;
  const std::int64_t area = cross(a, b, c.x, c.y);
  if (area == 0) return s;
  const int minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const int minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const int boxX = minX >> fixedBits, boxY = minY >> fixedBits;
  const int boxW = (maxX - minX) >> fixedBits, boxH = (maxY - minY) >> fixedBits;
  s.x0 = std::max({boxX, 0, frame.clipX});
  s.y0 = std::max({boxY, 0, frame.clipY});
  s.x1 = std::min({boxX + boxW, frame.width, frame.clipX + frame.clipW});
  s.y1 = std::min({boxY + boxH, frame.height, frame.clipY + frame.clipH});
  if (s.x0 >= s.x1 || s.y0 >= s.y1) return s;
  s.empty = false;
  const bool clockwise = area > 0;
  const std::int64_t sign = clockwise ? 1 : -1;
  s.area = area * sign;
  const std::int64_t px = (static_cast<std::int64_t>(s.x0) << fixedBits) + (1 << fixedBits) / 2;
  const std::int64_t py = (static_cast<std::int64_t>(s.y0) << fixedBits) + (1 << fixedBits) / 2;
  auto edge = [&](HalfPixelPoint from, HalfPixelPoint to) {
    return Edge{sign * cross(from, to, px, py),
                sign * (static_cast<std::int64_t>(from.y - to.y) << fixedBits),
                sign * (static_cast<std::int64_t>(to.x - from.x) << fixedBits),
                topLeft(from, to, clockwise) ? 0 : -1};
  };
  s.edges[0] = edge(b, c);
  s.edges[1] = edge(c, a);
  s.edges[2] = edge(a, b);
  return s;
}

// The first and last pixel inside all three edges, row by row down the box from its top; lo > hi:
// none. Each edge's bound is a quotient of its value by its step along x; the value grows by a
// constant from row to row, so the quotient and remainder are carried, not divided again.
class Spans {
 public:
  explicit Spans(const Setup& s) : width_(s.x1 - s.x0) {
    for (int k = 0; k < 3; ++k) {
      const Edge& e = s.edges[k];
      Bound& b = bounds_[k];
      b.side = e.stepX > 0 ? 1 : e.stepX < 0 ? -1 : 0;
      const std::int64_t t = e.row + e.bias;
      if (b.side == 0) {
        b.value = t;
        b.step = e.stepY;
        continue;
      }
      b.divisor = b.side > 0 ? e.stepX : -e.stepX;
      b.value = floorDiv(t, b.divisor);
      b.rest = t - b.value * b.divisor;
      b.step = floorDiv(e.stepY, b.divisor);
      b.restStep = e.stepY - b.step * b.divisor;
    }
  }

  // This row's span, then on to the next row.
  std::pair<std::int64_t, std::int64_t> next() {
    std::int64_t lo = 0, hi = width_ - 1;
    for (Bound& b : bounds_) {
      // Inside where row + bias + dy·stepY + x·stepX >= 0.
      if (b.side > 0)
        lo = std::max(lo, -b.value);
      else if (b.side < 0)
        hi = std::min(hi, b.value);
      else if (b.value < 0)
        hi = -1;
      b.value += b.step;
      b.rest += b.restStep;
      if (b.side != 0 && b.rest >= b.divisor) {
        b.rest -= b.divisor;
        ++b.value;
      }
    }
    return {lo, hi};
  }

 private:
  struct Bound {
    int side = 0;               // sign of the edge's step along x
    std::int64_t divisor = 1;   // that step's size
    std::int64_t value = 0;     // the quotient (or, with no step along x, the edge's value)
    std::int64_t rest = 0;      // the remainder, 0 … divisor − 1
    std::int64_t step = 0;      // what a row adds to value …
    std::int64_t restStep = 0;  // … and to rest
  };
  std::int64_t width_;
  Bound bounds_[3];
};

// The pixels lo..hi of a row from the channels' quotients and remainders at lo, carried along by
// their steps (the remainder kept below area). Small triangles are carried in 32 bits (a
// remainder and its step stay below 2 × area), four channels side by side without a branch.
template <typename Int>
void blendAlong(std::uint32_t* row, std::int64_t lo, std::int64_t hi, const std::int64_t (&q0)[4],
                const std::int64_t (&r0)[4], const std::int64_t (&stepQ0)[4], const std::int64_t (&stepR0)[4],
                std::int64_t area64) {
  Int q[4], r[4], stepQ[4], stepR[4];
  for (int i = 0; i < 4; ++i) {
    q[i] = static_cast<Int>(q0[i]);
    r[i] = static_cast<Int>(r0[i]);
    stepQ[i] = static_cast<Int>(stepQ0[i]);
    stepR[i] = static_cast<Int>(stepR0[i]);
  }
  const Int area = static_cast<Int>(area64);
  for (std::int64_t x = lo; x <= hi; ++x) {
    row[x] = (static_cast<std::uint32_t>(q[3]) << 24) | (static_cast<std::uint32_t>(q[2]) << 16) |
             (static_cast<std::uint32_t>(q[1]) << 8) | static_cast<std::uint32_t>(q[0]);
    for (int i = 0; i < 4; ++i) {
      r[i] += stepR[i];
      const Int carry = r[i] >= area ? 1 : 0;
      r[i] -= carry * area;
      q[i] += stepQ[i] + carry;
    }
  }
}

}  // namespace

void fillTriangle(const PixelRows& frame, HalfPixelPoint a, HalfPixelPoint b, HalfPixelPoint c,
                  std::uint32_t argb, RowExtents* touched) {
  const Setup s = setUp(frame, a, b, c);
  if (s.empty) return;
  Spans spans(s);
  for (int y = s.y0; y < s.y1; ++y) {
    const auto [lo, hi] = spans.next();
    if (lo > hi) continue;
    std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride + s.x0;
    std::fill(row + lo, row + hi + 1, argb);
    if (touched) touched->note(y, s.x0 + static_cast<int>(lo), s.x0 + static_cast<int>(hi));
  }
}

void fillTriangle(const PixelRows& frame, HalfPixelPoint a, HalfPixelPoint b, HalfPixelPoint c, Color ca,
                  Color cb, Color cc, RowExtents* touched) {
  const Setup s = setUp(frame, a, b, c);
  if (s.empty) return;
  // Each channel is (w0·ca + w1·cb + w2·cc) / area rounded down, with w the edges' values; along
  // a row that sum grows by a constant, so the quotient and remainder are carried, not divided.
  auto channel = [](const Color& col, int i) {
    return std::int64_t{i == 0 ? col.b : i == 1 ? col.g : i == 2 ? col.r : col.a};
  };
  std::int64_t stepQ[4], stepR[4];
  for (int i = 0; i < 4; ++i) {
    const std::int64_t step = s.edges[0].stepX * channel(ca, i) + s.edges[1].stepX * channel(cb, i) +
                              s.edges[2].stepX * channel(cc, i);
    stepQ[i] = floorDiv(step, s.area);
    stepR[i] = step - stepQ[i] * s.area;
  }
  // Colours that change only from row to row (an upright gradient) are one value along a row.
  const bool level = std::ranges::all_of(stepQ, [](std::int64_t v) { return v == 0; }) &&
                     std::ranges::all_of(stepR, [](std::int64_t v) { return v == 0; });
  Spans spans(s);
  for (int y = s.y0; y < s.y1; ++y) {
    const std::int64_t dy = y - s.y0;
    const auto [lo, hi] = spans.next();
    if (lo > hi) continue;
    if (touched) touched->note(y, s.x0 + static_cast<int>(lo), s.x0 + static_cast<int>(hi));
    std::int64_t q[4], r[4];
    for (int i = 0; i < 4; ++i) {
      std::int64_t sum = 0;
      const Color* colours[3] = {&ca, &cb, &cc};
      for (int k = 0; k < 3; ++k) {
        const Edge& e = s.edges[k];
        sum += (e.row + dy * e.stepY + lo * e.stepX) * channel(*colours[k], i);
      }
      q[i] = floorDiv(sum, s.area);
      r[i] = sum - q[i] * s.area;
    }
    std::uint32_t* row = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride + s.x0;
    if (level) {
      std::fill(row + lo, row + hi + 1,
                (static_cast<std::uint32_t>(q[3]) << 24) | (static_cast<std::uint32_t>(q[2]) << 16) |
                    (static_cast<std::uint32_t>(q[1]) << 8) | static_cast<std::uint32_t>(q[0]));
      continue;
    }
    if (s.area < (std::int64_t{1} << 30))
      blendAlong<std::int32_t>(row, lo, hi, q, r, stepQ, stepR, s.area);
    else
      blendAlong<std::int64_t>(row, lo, hi, q, r, stepQ, stepR, s.area);
  }
}

}  // namespace dojo::platform
