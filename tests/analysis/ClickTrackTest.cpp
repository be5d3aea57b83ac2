// Whole tracks through the analysis path the analyzer runs: per frame the spectrum, the four
// bands, the All band's flux (10 frames back) into the beat tracker, the segmenter 350 frames
// back; then the grid fills.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "analysis/BeatTracker.h"
#include "analysis/FrameSpectrum.h"
#include "analysis/OnsetAnalysis.h"
#include "analysis/OnsetType.h"
#include "analysis/Segmenter.h"

namespace dojo::analysis {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kSeconds = 60;

// Stereo clicks: 15 ms of two decaying tones at every beat.
std::vector<float> clickTrack(int bpm) {
  const long long length = static_cast<long long>(kSeconds) * kRate;
  const long long beat = static_cast<long long>(kRate) * 60 / bpm;
  std::vector<float> samples(length * kChannels, 0.0f);
  for (long long start = 0; start < length; start += beat) {
    for (int i = 0; i < kRate * 15 / 1000 && start + i < length; ++i) {
      const double t = static_cast<double>(i) / kRate;
      const float v = static_cast<float>(
          0.8 * std::exp(-t * 200) * (std::sin(2 * M_PI * 1000 * t) + 0.5 * std::sin(2 * M_PI * 3100 * t)));
      samples[2 * (start + i)] = samples[2 * (start + i) + 1] = v;
    }
  }
  return samples;
}

struct Result {
  int beats = 0;
  float bpm = 0;  // the most frequent beat tempo, as a track's BPM is taken
  std::size_t onsets = 0;
};

Result analyse(const std::vector<float>& samples) {
  const int frames = static_cast<int>(samples.size() / kChannels / FrameSpectrum::kFrameSize);
  std::vector<std::unique_ptr<OnsetAnalysis>> bands;
  for (OnsetType type : {OnsetType::Low, OnsetType::Mid, OnsetType::High, OnsetType::All}) {
    const OnsetBand band = onsetBand(type);
    bands.push_back(std::make_unique<OnsetAnalysis>(band.start, band.end, std::string(band.name)));
    bands.back()->Init(frames);
  }
  const OnsetAnalysis& all = *bands.back();
  BeatTracker tracker;
  tracker.Init(static_cast<float>(FrameSpectrum::kFrameSize) / kRate);
  Segmenter segmenter(all.analysis());
  segmenter.Init();
  FrameSpectrum spectrum(kChannels);
  for (int f = 0; f < frames; ++f) {
    const std::span<const float> magnitudes = spectrum.Compute(samples, f);
    for (auto& band : bands) band->Analyze(magnitudes, f);
    if (f >= 10) tracker.FeedFlux(all.analysis().flux[f - 10]);
    segmenter.Step(f - 350);
  }
  tracker.FillStart();
  tracker.FillEnd();

  Result result;
  result.beats = static_cast<int>(tracker.beatIndicesView().size());
  result.onsets = all.analysis().onsets.count();
  std::map<float, int> votes;
  int best = 0;
  for (const auto& [index, beat] : tracker.beats()) {
    if (++votes[beat.bpm] > best) {
      best = votes[beat.bpm];
      result.bpm = beat.bpm;
    }
  }
  return result;
}

TEST(ClickTrack, TempoOfClickTracksIsFound) {
  for (int bpm : {90, 120, 150}) {
    const Result result = analyse(clickTrack(bpm));
    EXPECT_NEAR(result.bpm, static_cast<float>(bpm), 1.0f) << bpm << " BPM";
    // A beat per click over the minute, give or take the edges.
    EXPECT_NEAR(result.beats, bpm, bpm / 10) << bpm << " BPM";
    EXPECT_NEAR(static_cast<double>(result.onsets), bpm, bpm / 10) << bpm << " BPM";
  }
}

TEST(ClickTrack, SilenceAndAConstantLevelGiveNoBeats) {
  for (float level : {0.0f, 0.3f}) {
    const Result result =
        analyse(std::vector<float>(static_cast<std::size_t>(kSeconds) * kRate * kChannels, level));
    EXPECT_EQ(result.beats, 0) << level;
    EXPECT_EQ(result.bpm, 0.0f) << level;
    EXPECT_EQ(result.onsets, 0u) << level;
  }
}

TEST(ClickTrack, ShortTrackIsAnalysedWithoutReadingPastItsEnd) {
  // Shorter than one spectrum window: frames read silence past the end.
  const Result result = analyse(std::vector<float>(1500 * kChannels, 0.2f));
  EXPECT_EQ(result.beats, 0);
}

}  // namespace
}  // namespace dojo::analysis
