/*
 * Checks the signal helpers against results worked out by hand: mixing to mono, box smoothing,
 * linear upsampling and summing, then the exact error texts for bad arguments. Buffers are
 * prefilled with a sentinel where a test must tell untouched elements from written ones. The error
 * cases run through errorOf, which turns a thrown exception into its message, so that failure and
 * success are compared the same way.
 */
#include "analysis/SignalUtil.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "analysis/ReadOnlyMap.h"

namespace dojo::analysis {
namespace {

constexpr float kSentinel = -999.0f;

TEST(SignalUtil, ToMonoAveragesTheChannelsAndScalesBy1Point4) {
  struct Case {
    std::vector<float> samples;
    int monoLength;
    int channels;
    std::vector<float> expected;
  };
  // Expected values are the channel mean times 1.4: (1 + 0) / 2 x 1.4 = 0.7. With channel count 0
  // the count is samples over mono length, here 4 / 2 = 2.
  const std::vector<Case> cases = {
      {{0.5f, 0.5f}, 1, 2, {0.7f}},
      {{0.5f}, 1, 1, {0.7f}},
      {{1.0f, 0.0f, -1.0f, -1.0f}, 2, 0, {0.7f, -1.4f}},  // 0 channels: derived, stereo
      {{0.3f, 0.3f, 0.3f, 0.6f, 0.6f, 0.6f}, 2, 3, {0.42f, 0.84f}},
  };
  for (const Case& c : cases) {
    // One guard element on either side shows a write outside the span.
    std::vector<float> out(c.monoLength + 2, kSentinel);
    SignalUtil::ToMono(c.samples, std::span<float>(out.data() + 1, c.monoLength), c.channels);
    EXPECT_EQ(out.front(), kSentinel);
    EXPECT_EQ(out.back(), kSentinel);
    for (int i = 0; i < c.monoLength; ++i) EXPECT_NEAR(out[1 + i], c.expected[i], 1e-6f) << c.channels;
  }
  std::vector<float> stereo(4096, 0.25f), mono(2048);
  SignalUtil::ToMono(stereo, mono, 0);
  EXPECT_NEAR(mono[2047], 0.35f, 1e-6f);
}

TEST(SignalUtil, SmoothIsAnInPlaceBoxThatNeverCountsIndexZero) {
  std::vector<float> signal = {1, 1, 1, 1, 1};
  SignalUtil::Smooth(signal, 4);
  // Window i-2 ... i+1, divided by 4 always; the left part already smoothed.
  const float s0 = 1.0f / 4;                  // only index 1
  const float s1 = (1 + 1) / 4.0f;            // indices 1, 2 (0 skipped)
  const float s2 = (s1 + 1 + 1) / 4.0f;       // 1 (smoothed), 2, 3
  const float s3 = (s1 + s2 + 1 + 1) / 4.0f;  // 1, 2 (smoothed), 3, 4
  const float s4 = (s2 + s3 + 1) / 4.0f;      // 2, 3 (smoothed), 4; 5 is past the end
  // The values come to 0.25, 0.5, 0.625, 0.78125 and 0.6015625; they depend on the pass running
  // from left to right.
  const std::vector<float> expected = {s0, s1, s2, s3, s4};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(signal[i], expected[i]) << i;

  std::vector<float> odd = {0, 3, 3, 3};
  SignalUtil::Smooth(odd, 3);  // h = 1: two values (i-1, i), divided by 3
  EXPECT_FLOAT_EQ(odd[0], 0.0f);
  // Index 0 is skipped and index 2 lies outside the window, leaving 3 / 3; with index 2 counted it
  // would be 2.
  EXPECT_FLOAT_EQ(odd[1], 1.0f);
}

TEST(SignalUtil, UpsampleInterpolatesAndLeavesTheLastSampleAlone) {
  const std::vector<float> signal = {0, 1};
  std::vector<float> out(8, kSentinel);
  SignalUtil::Upsample(signal, out, 4);
  // Four steps lead from 0 towards 1; the last sample has no successor to interpolate to, so its
  // four slots stay as they were.
  const std::vector<float> expected = {0, 0.25f, 0.5f, 0.75f, kSentinel, kSentinel, kSentinel, kSentinel};
  EXPECT_EQ(out, expected);

  const std::vector<float>& scratch = SignalUtil::Upsample(std::vector<float>{2, 4, 0}, 2);
  ASSERT_EQ(scratch.size(), 6u);
  // Halfway between 2 and 4. The last two slots belong to the final sample and are not checked.
  EXPECT_FLOAT_EQ(scratch[1], 3.0f);
  EXPECT_FLOAT_EQ(scratch[3], 2.0f);
}

TEST(SignalUtil, SumCoversStartUpToEnd) {
  const std::vector<float> input = {1, 2, 3, 4, 5, 6};
  EXPECT_FLOAT_EQ(SignalUtil::Sum(input, 1, 4), 9.0f);
  EXPECT_FLOAT_EQ(SignalUtil::Sum(input, 5, 5), 0.0f);
  // An end before the start gives an empty sum, not a negative one.
  EXPECT_FLOAT_EQ(SignalUtil::Sum(input, 4, 2), 0.0f);
}

std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(SignalUtil, WrongParametersRaiseTheirMessages) {
  std::vector<float> eight(8), four(4), three(3), two(2), five(5);
  const ReadOnlyMap<int, float> view;
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"magnitudes of a wrong length", [&] { SignalUtil::Magnitudes(eight, three); },
       "SpectrumMagnitude length has to be half of spectrum length."},
      {"mono length not dividing", [&] { SignalUtil::ToMono(eight, three, 0); },
       "Sample length is not a multiple of mono length."},
      {"mono with the wrong channel count", [&] { SignalUtil::ToMono(eight, two, 2); },
       "Mono length does not match samples length for 2 channels"},
      {"upsample into a wrong length", [&] { SignalUtil::Upsample(two, five, 2); },
       "UpsampledSignal does not match signal length and multiplier"},
      {"a transform of 1,000 samples",
       [&] {
         std::vector<float> data(1000);
         SignalUtil::RealFftForward(data);
       },
       "data length 1000 in FFT is not a power of 2"},
      {"writing through a read-only map", [&] { view.add(1, 2.0f); }, "This dictionary is read-only"},
      {"clearing a read-only map", [&] { view.clear(); }, "This dictionary is read-only"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.message) << c.what;
  // The same input with half its length as output is accepted, so the first case above fails for
  // its length alone.
  EXPECT_EQ(errorOf([&] { SignalUtil::Magnitudes(eight, four); }), "no error");
}

}  // namespace
}  // namespace dojo::analysis
