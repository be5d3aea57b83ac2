/*
 * Checks the FFT and the magnitude step built on it against independent results: a direct sum in
 * double precision, the inverse transform, the per-stage and table-driven variants against each
 * other, and FFTW where its header is found. Signals are seeded random values or constants, so a
 * run repeats exactly. The transforms work in place, so tests that need the input afterwards keep
 * a copy of it. The tests also pin down the packed layout of the real transform and the order of
 * the magnitudes, on which code reading these arrays by index depends.
 */
#include "analysis/Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <stdexcept>
#include <vector>

#include "analysis/SignalUtil.h"

#if __has_include(<fftw3.h>)
#include <fftw3.h>
#define DOJO_HAVE_FFTW 1
#endif

namespace dojo::analysis {
namespace {

// Lies far outside the -1 to 1 range of the random signals, so a guard entry that was overwritten
// shows up in an exact comparison.
constexpr float kSentinel = -12345.0f;

std::vector<float> randomSignal(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> out(n);
  for (float& v : out) v = value(random);
  return out;
}

// The transform as defined: X[k] = 1/sqrt(N) * sum x[t] e^(+2 pi i k t / N), in double.
std::complex<double> referenceBin(const std::vector<float>& x, int k) {
  const double n = static_cast<double>(x.size());
  std::complex<double> sum = 0;
  for (std::size_t t = 0; t < x.size(); ++t)
    sum += double(x[t]) * std::polar(1.0, 2 * M_PI * k * double(t) / n);
  return sum / std::sqrt(n);
}

// Only std::invalid_argument is turned into text. Another exception type passes through and fails
// the calling test.
std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no error";
}

TEST(Fft, EveryTransformRejectsALengthThatIsNotAPowerOfTwo) {
  Fft fft;
  std::vector<float> data(1000);
  const std::string expected = "data length 1000 in FFT is not a power of 2";
  EXPECT_EQ(messageOf([&] { fft.ComplexFft(data, true); }), expected);
  EXPECT_EQ(messageOf([&] { fft.TableFft(data, true); }), expected);
  EXPECT_EQ(messageOf([&] { fft.RealFft(data, true); }), expected);
  // Zero is no power of two, yet an empty span is accepted without an exception.
  std::vector<float> empty;
  EXPECT_EQ(messageOf([&] { fft.RealFft(empty, true); }), "no error");
}

TEST(Fft, ConstantSignalKeepsOnlyItsSignedDcValue) {
  for (float c : {0.75f, -0.5f}) {
    std::vector<float> data(2048, c);
    SignalUtil::RealFftForward(data);
    // The forward scaling is 1/sqrt(N): for c = 0.75 the sum 1536 becomes 1536 / 45.25, about
    // 33.9.
    EXPECT_NEAR(data[0], 2048 * c / std::sqrt(2048.0f), 1e-4f);
    for (std::size_t i = 1; i < data.size(); ++i) ASSERT_NEAR(data[i], 0.0f, 1e-5f) << i;

    std::vector<float> magnitudes(1024);
    SignalUtil::Magnitudes(data, magnitudes);
    // Magnitudes are shifted by one: entries 0 to 1021 hold bins 1 to 1022, entry 1022 holds the
    // DC value and entry 1023 the Nyquist value.
    for (int i = 0; i < 1022; ++i) ASSERT_NEAR(magnitudes[i], 0.0f, 1e-5f) << i;
    EXPECT_EQ(magnitudes[1022], data[0]);  // signed, not an absolute value
    EXPECT_NEAR(magnitudes[1023], 0.0f, 1e-5f);
  }
}

TEST(Fft, RealFftMatchesTheDefinitionWithPositiveExponentAndScaling) {
  const std::vector<float> input = randomSignal(256, 1);
  std::vector<float> data = input;
  Fft fft;
  fft.RealFft(data, true);
  // The real transform packs two purely real bins into the first pair: DC in entry 0 and the
  // Nyquist bin, 256 / 2 = 128, in entry 1. Bins 1 to 127 follow as real and imaginary pairs at 2k
  // and 2k + 1.
  EXPECT_NEAR(data[0], referenceBin(input, 0).real(), 1e-4);
  EXPECT_NEAR(data[1], referenceBin(input, 128).real(), 1e-4);
  for (int k = 1; k < 128; ++k) {
    const std::complex<double> expected = referenceBin(input, k);
    ASSERT_NEAR(data[2 * k], expected.real(), 1e-4) << k;
    ASSERT_NEAR(data[2 * k + 1], expected.imag(), 1e-4) << k;
  }
}

TEST(Fft, InverseRestoresTheSamplesForEveryLengthAndScaling) {
  for (int n : {2, 4, 8, 16, 64, 2048, 4096}) {
    // The exponent changes how the scaling is split between the directions, but a round trip with
    // the same value must cancel out for each of the three.
    for (int exponent : {0, 1, -1}) {
      Fft fft;
      fft.scaleExponent = exponent;
      const std::vector<float> input = randomSignal(n, n);
      std::vector<float> data = input;
      fft.RealFft(data, true);
      fft.RealFft(data, false);
      for (int i = 0; i < n; ++i)
        ASSERT_NEAR(data[i], input[i], 1e-4f) << "n " << n << " exponent " << exponent;
    }
  }
}

TEST(Fft, TableDrivenAndPerStageTransformsAgree) {
  for (int n : {2, 4, 8, 32, 512, 1024}) {
    for (bool forward : {true, false}) {
      // ComplexFft and TableFft take interleaved pairs, so n complex points need 2n floats.
      const std::vector<float> input = randomSignal(2 * n, n + 3);
      std::vector<float> perStage = input, table = input;
      Fft fft;
      fft.ComplexFft(perStage, forward);
      fft.TableFft(table, forward);
      for (int i = 0; i < 2 * n; ++i) ASSERT_NEAR(table[i], perStage[i], 2e-5f) << "n " << n << " at " << i;
    }
  }
}

TEST(Fft, TransformsStayInsideTheirSpan) {
  std::vector<float> buffer(2048 + 8, kSentinel);
  const std::vector<float> input = randomSignal(2048, 5);
  // The data sits between four guard values on each side, and the three transforms run over the
  // same span in turn.
  std::copy(input.begin(), input.end(), buffer.begin() + 4);
  std::span<float> data(buffer.data() + 4, 2048);
  Fft fft;
  fft.RealFft(data, true);
  fft.TableFft(data, false);
  fft.ComplexFft(data, true);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buffer[i], kSentinel);
    EXPECT_EQ(buffer[buffer.size() - 1 - i], kSentinel);
  }
}

TEST(Fft, ReverseMovesEachValueToItsBitReversedIndex) {
  std::vector<float> data(16);
  // Both halves of pair i carry the value i, so after the call a pair's value tells which index it
  // came from.
  for (int i = 0; i < 8; ++i) data[2 * i] = data[2 * i + 1] = static_cast<float>(i);
  Fft::Reverse(data, 8);
  // With three bits, index 1 (001) swaps with 4 (100) and 3 (011) with 6 (110), while 0, 2, 5 and
  // 7 stay in place.
  const int reversed[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(data[2 * i], static_cast<float>(reversed[i]));
}

#ifdef DOJO_HAVE_FFTW
TEST(Fft, MagnitudesEqualTheReferenceLibrarysOnRandomInput) {
  constexpr int n = 2048;
  float* in = fftwf_alloc_real(n);
  fftwf_complex* out = fftwf_alloc_complex(n / 2 + 1);
  // The plan is tied to these two buffers, so each seed copies its signal into the same input
  // array before executing. FFTW uses the negative exponent, which for real input only conjugates
  // the bins and leaves their magnitudes equal.
  fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
  for (unsigned seed = 0; seed < 8; ++seed) {
    std::vector<float> data = randomSignal(n, 100 + seed);
    std::copy(data.begin(), data.end(), in);
    fftwf_execute(plan);
    SignalUtil::RealFftForward(data);
    std::vector<float> magnitudes(n / 2 + 2, kSentinel);
    SignalUtil::Magnitudes(data, std::span<float>(magnitudes.data() + 1, n / 2));
    ASSERT_EQ(magnitudes.front(), kSentinel);
    ASSERT_EQ(magnitudes.back(), kSentinel);
    // FFTW does not scale its output, so the 1/sqrt(n) factor is applied here.
    const float scale = 1.0f / std::sqrt(static_cast<float>(n));
    const auto relative = [](float got, float expected) {
      return std::fabs(got - expected) / std::fabs(expected);
    };
    for (int k = 1; k <= n / 2 - 2; ++k) {
      const float expected = std::hypot(out[k][0], out[k][1]) * scale;
      ASSERT_LE(relative(magnitudes[1 + k - 1], expected), 1e-4f) << "bin " << k;
    }
    // These two are compared with their sign: a magnitude of the right size but the opposite sign
    // has a relative error of 2 and fails.
    EXPECT_LE(relative(magnitudes[1 + n / 2 - 2], out[0][0] * scale), 1e-4f);
    EXPECT_LE(relative(magnitudes[1 + n / 2 - 1], out[n / 2][0] * scale), 1e-4f);
  }
  fftwf_destroy_plan(plan);
  fftwf_free(in);
  fftwf_free(out);
}
#endif

}  // namespace
}  // namespace dojo::analysis
