#include "synth/SongSynthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace dojo::synth {
namespace {

SongRecipe shortSong(std::uint32_t seed) {
  SongRecipe recipe;
  recipe.name = "test_song";
  recipe.bpm = 120;
  recipe.seed = seed;
  recipe.bars = 8;
  return recipe;
}

TEST(SongSynthesizer, SameRecipeRendersTheSameSamplesOnAnyNumberOfCores) {
  // The song is rendered in windows of its own length; sounds straddle their edges.
  const auto first = renderSong(shortSong(7), 1);
  for (std::size_t threads : {1u, 3u, 8u}) {
    const auto again = renderSong(shortSong(7), threads);
    ASSERT_EQ(first.samples.size(), again.samples.size());
    EXPECT_TRUE(std::equal(first.samples.begin(), first.samples.end(), again.samples.begin())) << threads;
  }
  const auto other = renderSong(shortSong(8));
  EXPECT_FALSE(std::equal(first.samples.begin(), first.samples.end(), other.samples.begin()));
}

TEST(SongSynthesizer, LengthFollowsTempoAndBarsAndPeakStaysBelowFullScale) {
  const auto clip = renderSong(shortSong(3));
  EXPECT_EQ(clip.name, "test_song");
  EXPECT_EQ(clip.channels, 2);
  EXPECT_EQ(clip.sampleRate, 44100);
  // 8 bars of 4 beats plus one beat to ring out, 0.5 s a beat.
  EXPECT_EQ(clip.frames, std::int64_t(std::ceil(33 * 0.5 * 44100)));
  float peak = 0;
  for (float s : clip.samples) peak = std::max(peak, std::abs(s));
  EXPECT_NEAR(peak, 0.9f, 1e-4f);
}

TEST(SongSynthesizer, EveryBeatStartsWithAnAttack) {
  const auto clip = renderSong(shortSong(5));
  const int beatFrames = 22050;
  // The 10 ms after each beat carry more energy than the 10 ms just before it.
  auto energy = [&](std::int64_t from, int count) {
    double sum = 0;
    for (std::int64_t f = from; f < from + count; ++f)
      sum += double(clip.samples[std::size_t(f) * 2]) * clip.samples[std::size_t(f) * 2];
    return sum;
  };
  for (int beat = 1; beat < 32; ++beat) {
    const std::int64_t at = std::int64_t(beat) * beatFrames;
    EXPECT_GT(energy(at, 441), 2.0 * energy(at - 441, 441)) << "beat " << beat;
  }
}

}  // namespace
}  // namespace dojo::synth
