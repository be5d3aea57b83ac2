#include "analysis/Fft.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace dojo::analysis {
namespace {

// All arithmetic is single precision, with pi taken as the float 3.1415927.
constexpr float kPi = 3.1415927f;

void requirePowerOfTwo(std::size_t length) {
  if ((length & (length - 1)) != 0) {
    throw std::invalid_argument("data length " + std::to_string(length) + " in FFT is not a power of 2");
  }
}

// The butterflies of one radix-2 stage (half-size m) that share the twiddle (wr, wi) of index k.
void butterflies(float* d, int n, int m, int k, float wr, float wi) {
  for (int g = 2 * k; g < 2 * n; g += 4 * m) {
    const int j = g + 2 * m;
    const float tr = wr * d[j] - wi * d[j + 1];
    const float ti = wr * d[j + 1] + wi * d[j];
    d[j] = d[g] - tr;
    d[j + 1] = d[g + 1] - ti;
    d[g] += tr;
    d[g + 1] += ti;
  }
}

void multiplyAll(std::span<float> data, float factor) {
  for (float& v : data) v *= factor;
}

// Four floats: two interleaved complex values. The butterflies of one stage are independent, so
// running two at a time gives the same values as running them one by one.
typedef float Vec4 __attribute__((vector_size(16)));
typedef int Lanes4 __attribute__((vector_size(16)));
constexpr Lanes4 kSwapPairs = {1, 0, 3, 2};

inline Vec4 load(const float* p) {
  Vec4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(float* p, Vec4 v) { std::memcpy(p, &v, sizeof v); }

// Two radix-2 butterflies: t = w * y; y = x - t; x = x + t. wi holds (-sin, +sin) pairs, so
// wr * y + wi * swap(y) is the complex product with exactly the scalar operations.
inline void butterfly(Vec4& x, Vec4& y, Vec4 wr, Vec4 wi) {
  const Vec4 t = wr * y + wi * __builtin_shuffle(y, kSwapPairs);
  y = x - t;
  x = x + t;
}

// The same with eight floats: four complex values.
typedef float Vec8 __attribute__((vector_size(32)));
typedef int Lanes8 __attribute__((vector_size(32)));
constexpr Lanes8 kSwapPairs8 = {1, 0, 3, 2, 5, 4, 7, 6};

// Eight-float vectors pass only by reference, so the helpers keep one calling convention
// across the two builds of their callers.
inline void load8(Vec8& v, const float* p) { std::memcpy(&v, p, sizeof v); }
inline void store8(float* p, const Vec8& v) { std::memcpy(p, &v, sizeof v); }
// Twiddles read from the pair tables; wi times the direction's sign.
inline void butterfly8(Vec8& x, Vec8& y, const float* cosPairs, const float* sinPairs, const Vec8& signs) {
  Vec8 wr, wi;
  load8(wr, cosPairs);
  load8(wi, sinPairs);
  wi *= signs;
  const Vec8 t = wr * y + wi * __builtin_shuffle(y, kSwapPairs8);
  y = x - t;
  x = x + t;
}

}  // namespace

void Fft::ComplexFft(std::span<float> data, bool forward) {
  requirePowerOfTwo(data.size());
  const int n = static_cast<int>(data.size() / 2);
  Reverse(data, n);
  const float sign = static_cast<float>(forward ? angleSign : -angleSign);
  float* d = data.data();
  for (int m = 1; m < n; m *= 2) {
    const float theta = sign * kPi / static_cast<float>(m);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    float wr = 1, wi = 0;
    for (int k = 0; k < m; ++k) {
      butterflies(d, n, m, k, wr, wi);
      const float nextWr = wr * c - wi * s;
      wi = wi * c + wr * s;
      wr = nextWr;
    }
  }
  Scale(data, n, forward);
}

void Fft::TableFft(std::span<float> data, bool forward) { TableTransform(data, forward, 1.0f, false); }

void Fft::TableTransform(std::span<float> data, bool forward, float extraFactor, bool applyExtra) {
  requirePowerOfTwo(data.size());
  const int n = static_cast<int>(data.size() / 2);
  if (n == 0) return;
  if (cosTable_.size() != static_cast<std::size_t>(n)) Initialize(n);
  const float sign = static_cast<float>(forward ? angleSign : -angleSign);
  if (n < 4) {
    Reverse(data, n);
    SmallStages(data.data(), n, sign);
    Scale(data, n, forward);
    if (applyExtra) multiplyAll(data, extraFactor);
    return;
  }
  // Out of place: the first pass gathers in bit-reversed order, and the copy back applies the
  // scaling, element by element exactly as the separate passes would.
  float* work = work_.data();
  FirstStages(data.data(), work, n, sign);
  UpperStages(work, n, sign);
  const bool applyScale = forward ? scaleExponent != 1 : scaleExponent != -1;
  const float size = static_cast<float>(n);
  const float scale = applyScale ? std::pow(size, forward ? static_cast<float>(scaleExponent - 1) / 2.0f
                                                          : -static_cast<float>(scaleExponent + 1) / 2.0f)
                                 : 1.0f;
  const Vec4 scaleV = {scale, scale, scale, scale};
  const Vec4 extraV = {extraFactor, extraFactor, extraFactor, extraFactor};
  float* d = data.data();
  for (int i = 0; i < 2 * n; i += 4) {
    Vec4 v = load(work + i);
    if (applyScale) v *= scaleV;
    if (applyExtra) v *= extraV;
    store(d + i, v);
  }
}

void Fft::SmallStages(float* d, int n, float sign) const {
  for (int m = 1; m < n; m *= 2) {
    for (int k = 0; k < m; ++k) {
      const float wr = cosTable_[m - 1 + k], wi = sinTable_[m - 1 + k] * sign;
      butterflies(d, n, m, k, wr, wi);
    }
  }
}

__attribute__((target_clones("avx", "default"))) void Fft::FirstStages(const float* source, float* d, int n,
                                                                       float sign) const {
  // Stages 1 and 2 together, in registers, four complex values at a time, read from their
  // bit-reversed places.
  const Vec4 signs = {sign, sign, sign, sign};
  const Vec4 wr1 = {cosTable_[0], cosTable_[0], cosTable_[0], cosTable_[0]};
  const Vec4 wi1 = Vec4{-sinTable_[0], sinTable_[0], -sinTable_[0], sinTable_[0]} * signs;
  const Vec4 wr2 = load(cosPairs_.data() + 2);
  const Vec4 wi2 = load(sinPairs_.data() + 2) * signs;
  const int* reversed = bitReversed_.data();
  for (int i = 0; i < n; i += 4) {
    float gathered[8];
    for (int c = 0; c < 4; ++c)
      std::memcpy(gathered + 2 * c, source + 2 * reversed[i + c], 2 * sizeof(float));
    const Vec4 v0 = load(gathered), v1 = load(gathered + 4);
    Vec4 a = __builtin_shuffle(v0, v1, Lanes4{0, 1, 4, 5});  // values 0 and 2
    Vec4 b = __builtin_shuffle(v0, v1, Lanes4{2, 3, 6, 7});  // values 1 and 3
    butterfly(a, b, wr1, wi1);
    Vec4 x = __builtin_shuffle(a, b, Lanes4{0, 1, 4, 5});  // values 0 and 1
    Vec4 y = __builtin_shuffle(a, b, Lanes4{2, 3, 6, 7});  // values 2 and 3
    butterfly(x, y, wr2, wi2);
    store(d + 2 * i, x);
    store(d + 2 * i + 4, y);
  }
}

// Built twice, for processors with and without 8-float vectors, chosen at load time; neither
// contracts multiply-adds, so both give the same values.
__attribute__((target_clones("avx", "default"))) void Fft::UpperStages(float* d, int n, float sign) const {
  const Vec8 signs = {sign, sign, sign, sign, sign, sign, sign, sign};
  // Two stages per pass over the data (m and 2m), four complex values per vector. The
  // butterflies and their twiddles are those of the stage-by-stage order.
  int m = 4;
  for (; 2 * m < n; m *= 4) {
    const float* cosM = cosPairs_.data() + 2 * (m - 1);
    const float* sinM = sinPairs_.data() + 2 * (m - 1);
    const float* cos2M = cosPairs_.data() + 2 * (2 * m - 1);
    const float* sin2M = sinPairs_.data() + 2 * (2 * m - 1);
    for (int base = 0; base < n; base += 4 * m) {
      float* p0 = d + 2 * base;
      float* p1 = p0 + 2 * m;
      float* p2 = p1 + 2 * m;
      float* p3 = p2 + 2 * m;
      for (int k = 0; k < 2 * m; k += 8) {
        Vec8 x0, x1, x2, x3;
        load8(x0, p0 + k);
        load8(x1, p1 + k);
        load8(x2, p2 + k);
        load8(x3, p3 + k);
        butterfly8(x0, x1, cosM + k, sinM + k, signs);
        butterfly8(x2, x3, cosM + k, sinM + k, signs);
        butterfly8(x0, x2, cos2M + k, sin2M + k, signs);
        butterfly8(x1, x3, cos2M + 2 * m + k, sin2M + 2 * m + k, signs);
        store8(p0 + k, x0);
        store8(p1 + k, x1);
        store8(p2 + k, x2);
        store8(p3 + k, x3);
      }
    }
  }
  // A last single stage when the count of stages from 4 on is odd.
  for (; m < n; m *= 2) {
    const float* cosM = cosPairs_.data() + 2 * (m - 1);
    const float* sinM = sinPairs_.data() + 2 * (m - 1);
    for (int base = 0; base < n; base += 2 * m) {
      float* a = d + 2 * base;
      float* b = a + 2 * m;
      for (int k = 0; k < 2 * m; k += 8) {
        Vec8 x, y;
        load8(x, a + k);
        load8(y, b + k);
        butterfly8(x, y, cosM + k, sinM + k, signs);
        store8(a + k, x);
        store8(b + k, y);
      }
    }
  }
}

void Fft::RealFft(std::span<float> data, bool forward) {
  requirePowerOfTwo(data.size());
  const int n = static_cast<int>(data.size());
  // One sample is its own transform; nothing pairs up below two.
  if (n < 2) return;
  float s = -1;
  if (forward) {
    TableTransform(data, true, std::pow(2.0f, static_cast<float>(scaleExponent - 1) / 2.0f),
                   scaleExponent != 1);
    s = 1;
  }
  RealTwiddles(n, s * static_cast<float>(angleSign));
  float* d = data.data();
  const int quarter = n / 4;
  int j = 1;
  // Four j (ascending) against four k = n/2 - j (descending) per step, split into real and
  // imaginary lanes; each lane computes the scalar formulas below.
  const Vec4 half = {0.5f, 0.5f, 0.5f, 0.5f};
  const Vec4 sv = {s, s, s, s};
  for (; j + 3 < quarter; j += 4) {
    const int k = n / 2 - j;
    float* pj = d + 2 * j;
    float* pk = d + 2 * (k - 3);
    const Vec4 j0 = load(pj), j1 = load(pj + 4), k0 = load(pk), k1 = load(pk + 4);
    const Vec4 tjr = __builtin_shuffle(j0, j1, Lanes4{0, 2, 4, 6});
    const Vec4 tji = __builtin_shuffle(j0, j1, Lanes4{1, 3, 5, 7});
    const Vec4 tkr = __builtin_shuffle(k0, k1, Lanes4{6, 4, 2, 0});
    const Vec4 tki = __builtin_shuffle(k0, k1, Lanes4{7, 5, 3, 1});
    const Vec4 wjr = load(realCos_.data() + j - 1), wji = load(realSin_.data() + j - 1);
    const Vec4 a = (tjr - tkr) * wji;
    const Vec4 b = (tji + tki) * wjr;
    const Vec4 c = (tjr - tkr) * wjr;
    const Vec4 dd = (tji + tki) * wji;
    const Vec4 e = tjr + tkr;
    const Vec4 f = tji - tki;
    const Vec4 outJr = half * (e + sv * (a + b));
    const Vec4 outJi = half * (f + sv * (dd - c));
    const Vec4 outKr = half * (e - sv * (a + b));
    const Vec4 outKi = half * (sv * (dd - c) - f);
    store(pj, __builtin_shuffle(outJr, outJi, Lanes4{0, 4, 1, 5}));
    store(pj + 4, __builtin_shuffle(outJr, outJi, Lanes4{2, 6, 3, 7}));
    store(pk, __builtin_shuffle(outKr, outKi, Lanes4{3, 7, 2, 6}));
    store(pk + 4, __builtin_shuffle(outKr, outKi, Lanes4{1, 5, 0, 4}));
  }
  // The rest, and j = n/4 where j and k meet.
  for (; j <= quarter; ++j) {
    const int k = n / 2 - j;
    const float wjr = realCos_[j - 1], wji = realSin_[j - 1];
    const float tjr = d[2 * j], tji = d[2 * j + 1], tkr = d[2 * k], tki = d[2 * k + 1];
    const float a = (tjr - tkr) * wji;
    const float b = (tji + tki) * wjr;
    const float c = (tjr - tkr) * wjr;
    const float dd = (tji + tki) * wji;
    const float e = tjr + tkr;
    const float f = tji - tki;
    d[2 * j] = 0.5f * (e + s * (a + b));
    d[2 * j + 1] = 0.5f * (f + s * (dd - c));
    d[2 * k] = 0.5f * (e - s * (a + b));
    d[2 * k + 1] = 0.5f * (s * (dd - c) - f);
  }
  const float d0 = d[0], d1 = d[1];
  if (forward) {
    d[0] = d0 + d1;
    d[1] = d0 - d1;
    return;
  }
  d[0] = (d0 + d1) * 0.5f;
  d[1] = (d0 - d1) * 0.5f;
  TableTransform(data, false, 2.0f * std::pow(2.0f, -static_cast<float>(scaleExponent + 1) / 2.0f), true);
}

void Fft::RealTwiddles(int n, float sign) {
  if (realTwiddleLength_ == n && realTwiddleSign_ == sign) return;
  // The same recurrence a sequential pass would run, stored once per length and sign.
  const float theta = sign * 2.0f * kPi / static_cast<float>(n);
  const float wpr = std::cos(theta), wpi = std::sin(theta);
  const int count = n / 4;
  realCos_.resize(count);
  realSin_.resize(count);
  float wjr = wpr, wji = wpi;
  for (int j = 0; j < count; ++j) {
    realCos_[j] = wjr;
    realSin_[j] = wji;
    const float nextWjr = wjr * wpr - wji * wpi;
    wji = wji * wpr + wjr * wpi;
    wjr = nextWjr;
  }
  realTwiddleLength_ = n;
  realTwiddleSign_ = sign;
}

void Fft::Initialize(int size) {
  const std::size_t count = size > 0 ? static_cast<std::size_t>(size) : 0;
  cosTable_.assign(count, 0.0f);
  sinTable_.assign(count, 0.0f);
  for (int m = 1; m < size; m *= 2) {
    const float s1 = std::sin(kPi / static_cast<float>(m));
    const float s2 = std::sin(kPi / static_cast<float>(m) * 0.5f);
    float wr = 1, wi = 0;
    for (int k = 0; k < m; ++k) {
      cosTable_[m - 1 + k] = wr;
      sinTable_[m - 1 + k] = wi;
      const float t = -2.0f * s2 * s2;
      const float oldWi = wi;
      wi = wi + (t * wi + wr * s1);
      wr = wr + (t * wr - oldWi * s1);
    }
  }
  cosPairs_.resize(2 * count);
  sinPairs_.resize(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    cosPairs_[2 * i] = cosPairs_[2 * i + 1] = cosTable_[i];
    sinPairs_[2 * i] = -sinTable_[i];
    sinPairs_[2 * i + 1] = sinTable_[i];
  }
  bitReversed_.assign(count, 0);
  for (int i = 0, j = 0; i < size; ++i) {
    bitReversed_[i] = j;
    int bit = size >> 1;
    for (; bit > 0 && (j & bit); bit >>= 1) j ^= bit;
    j |= bit;
  }
  work_.assign(2 * count, 0.0f);
}

void Fft::Reverse(std::span<float> data, int n) {
  float* d = data.data();
  for (int i = 0, j = 0; i < n; ++i) {
    if (i < j) {
      std::swap(d[2 * i], d[2 * j]);
      std::swap(d[2 * i + 1], d[2 * j + 1]);
    }
    int bit = n >> 1;
    for (; bit > 0 && (j & bit); bit >>= 1) j ^= bit;
    j |= bit;
  }
}

void Fft::Scale(std::span<float> data, int n, bool forward) const {
  const float size = static_cast<float>(n);
  if (forward && scaleExponent != 1) {
    multiplyAll(data, std::pow(size, static_cast<float>(scaleExponent - 1) / 2.0f));
  } else if (!forward && scaleExponent != -1) {
    multiplyAll(data, std::pow(size, -static_cast<float>(scaleExponent + 1) / 2.0f));
  }
}

}  // namespace dojo::analysis
