/*
 * Checks the conversion from decibels to gain, including its cap at +20 dB and its floor of exact
 * silence.
 */
#include "platform/audio/Decibels.h"

#include <gtest/gtest.h>

#include <limits>

namespace dojo::platform {
namespace {

TEST(Decibels, GainTable) {
  struct Case {
    float decibels;
    float gain;
  };
  // The gain is 10^(dB / 20), so −20 gives 0.1. NaN counts as silence.
  const Case cases[] = {
      {0.0f, 1.0f},    {-6.0206f, 0.5f}, {-20.0f, 0.1f},
      {-40.0f, 0.01f}, {5.0f, 1.77828f}, {20.0f, 10.0f},
      {35.0f, 10.0f},  // kept at +20 dB
      {-80.0f, 0.0f},  {-120.0f, 0.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(decibelsToGain(c.decibels), c.gain, 1e-4f * std::max(1.0f, c.gain)) << c.decibels << " dB";
  }
}

TEST(Decibels, MinusEightyIsExactSilenceButJustAboveIsNot) {
  EXPECT_EQ(decibelsToGain(-80.0f), 0.0f);
  EXPECT_GT(decibelsToGain(-79.9f), 0.0f);
  // 10^(−79.9 / 20) is about 1.012e-4.
  EXPECT_LT(decibelsToGain(-79.9f), 1.1e-4f);
}

}  // namespace
}  // namespace dojo::platform
