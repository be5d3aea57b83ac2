#include "analysis/Fft.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace dojo::analysis {
namespace {

// All arithmetic is single precision, with pi as the float value the tables were designed for.
constexpr float kPi = 3.1415927f;

void requirePowerOfTwo(std::size_t length) {
  if ((length & (length - 1)) != 0) {
    throw std::invalid_argument("data length " + std::to_string(length) + " in FFT is not a power of 2");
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
      for (int g = 2 * k; g < 2 * n; g += 4 * m) {
        const int j = g + 2 * m;
        const float tr = wr * d[j] - wi * d[j + 1];
        const float ti = wr * d[j + 1] + wi * d[j];
        d[j] = d[g] - tr;
        d[j + 1] = d[g + 1] - ti;
        d[g] += tr;
        d[g + 1] += ti;
      }
      const float nextWr = wr * c - wi * s;
      wi = wi * c + wr * s;
      wr = nextWr;
    }
  }
  Scale(data, n, forward);
}

void Fft::TableFft(std::span<float> data, bool forward) {
  requirePowerOfTwo(data.size());
  const int n = static_cast<int>(data.size() / 2);
  if (n == 0) return;
  if (cosTable_.size() != static_cast<std::size_t>(n)) Initialize(n);
  float* d = data.data();
  for (std::size_t i = 0; i < swaps_.size(); i += 2) {
    const int a = 2 * swaps_[i], b = 2 * swaps_[i + 1];
    std::swap(d[a], d[b]);
    std::swap(d[a + 1], d[b + 1]);
  }
  TableStages(data, n, static_cast<float>(forward ? angleSign : -angleSign));
  Scale(data, n, forward);
}

void Fft::TableStages(std::span<float> data, int n, float sign) const {
  float* d = data.data();
  if (n > 1) {
    // Stage 1 pairs neighbours with the first table entry.
    const float wr = cosTable_[0], wi = sinTable_[0] * sign;
    for (int g = 0; g < 2 * n; g += 4) {
      const int j = g + 2;
      const float tr = wr * d[j] - wi * d[j + 1];
      const float ti = wr * d[j + 1] + wi * d[j];
      d[j] = d[g] - tr;
      d[j + 1] = d[g + 1] - ti;
      d[g] += tr;
      d[g + 1] += ti;
    }
  }
  const Vec4 signs = {sign, sign, sign, sign};
  for (int m = 2; m < n; m *= 2) {
    const float* cosPairs = cosPairs_.data() + 2 * (m - 1);
    const float* sinPairs = sinPairs_.data() + 2 * (m - 1);
    for (int base = 0; base < n; base += 2 * m) {
      float* a = d + 2 * base;
      float* b = a + 2 * m;
      for (int k = 0; k < 2 * m; k += 4) {
        const Vec4 x = load(a + k);
        const Vec4 y = load(b + k);
        const Vec4 ySwapped = __builtin_shuffle(y, kSwapPairs);
        const Vec4 wr = load(cosPairs + k);
        const Vec4 wi = load(sinPairs + k) * signs;
        const Vec4 t = wr * y + wi * ySwapped;
        store(b + k, x - t);
        store(a + k, x + t);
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
    TableFft(data, true);
    if (scaleExponent != 1) multiplyAll(data, std::pow(2.0f, static_cast<float>(scaleExponent - 1) / 2.0f));
    s = 1;
  }
  RealTwiddles(n, s * static_cast<float>(angleSign));
  float* d = data.data();
  const int quarter = n / 4;
  for (int j = 1; j <= quarter; ++j) {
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
  TableFft(data, false);
  multiplyAll(data, 2.0f * std::pow(2.0f, -static_cast<float>(scaleExponent + 1) / 2.0f));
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
  swaps_.clear();
  for (int i = 0, j = 0; i < size; ++i) {
    if (i < j) {
      swaps_.push_back(i);
      swaps_.push_back(j);
    }
    int bit = size >> 1;
    for (; bit > 0 && (j & bit); bit >>= 1) j ^= bit;
    j |= bit;
  }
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
