// In-place FFTs on float arrays: complex (per-stage twiddles or tables) and real with packed
// output. Forward transforms use a positive exponent and, by default, scale by 1/sqrt(N).
// One instance is shared by the signal helpers; it has no locks (see SignalUtil).
#pragma once

#include <span>
#include <vector>

namespace dojo::analysis {

class Fft {
 public:
  // Scaling after a transform: forward by n^((scaleExponent - 1) / 2), inverse by
  // n^(-(scaleExponent + 1) / 2). The default 0 scales both directions by 1 / sqrt(n).
  int scaleExponent = 0;
  // Multiplies the twiddle angle; forward uses +angleSign, inverse -angleSign.
  int angleSign = 1;

  // Complex transform of data.size() / 2 interleaved (re, im) points, twiddles advanced per stage.
  // All transforms throw std::invalid_argument when data.size() is not a power of two.
  void ComplexFft(std::span<float> data, bool forward);
  // The same transform with precomputed twiddle tables (built on first use of a length).
  void TableFft(std::span<float> data, bool forward);
  // Transform of data.size() real samples. Forward output: data[0] = X[0], data[1] = X[N/2],
  // data[2k], data[2k+1] = X[k] for k = 1 ... N/2 - 1. The inverse restores the samples.
  void RealFft(std::span<float> data, bool forward);

  // Builds the twiddle tables for `size` complex points.
  void Initialize(int size);
  // Bit-reversal permutation of n interleaved complex values.
  static void Reverse(std::span<float> data, int n);
  void Scale(std::span<float> data, int n, bool forward) const;

  const std::vector<float>& cosTable() const { return cosTable_; }
  const std::vector<float>& sinTable() const { return sinTable_; }

 private:
  // The table-driven transform; the copy back also multiplies by extraFactor when asked.
  void TableTransform(std::span<float> data, bool forward, float extraFactor, bool applyExtra);
  void SmallStages(float* d, int n, float sign) const;
  void FirstStages(const float* source, float* d, int n, float sign) const;
  void UpperStages(float* d, int n, float sign) const;
  void RealTwiddles(int n, float sign);

  std::vector<float> cosTable_, sinTable_;
  // Derived from the tables so the butterflies run on whole vectors: per table entry the cosine
  // twice and the sine as (-sin, +sin); the bit-reversed index of each point; and the buffer
  // the stages run in.
  std::vector<float> cosPairs_, sinPairs_;
  std::vector<int> bitReversed_;
  std::vector<float> work_;
  // The twiddle sequence of the real transform's recombination, for one length and sign.
  std::vector<float> realCos_, realSin_;
  int realTwiddleLength_ = -1;
  float realTwiddleSign_ = 0;
};

}  // namespace dojo::analysis
