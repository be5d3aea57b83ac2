// The analysis cache through the analyzer: a reload equals the fresh analysis and is ready in
// the frame of LoadClip; files that do not fit the track are ignored and replaced.
#include "analysis/AnalysisCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "support/AnalyzerHarness.h"
#include "support/TempFolder.h"

namespace dojo::analysis {
namespace {

using test::AnalyzerScene;
using test::clickClip;

std::vector<float> list(const ListView<float>& view) { return std::vector<float>(view.begin(), view.end()); }

std::tuple<int, float, int> fields(const Onset& o) { return {o.index, o.strength, o.rank}; }
std::tuple<int, float, float> fields(const Beat& b) { return {b.index, b.length, b.bpm}; }
float fields(float value) { return value; }

template <class K, class V>
auto entries(const ReadOnlyMap<K, V>& map) {
  std::vector<std::pair<K, decltype(fields(std::declval<V>()))>> out;
  for (const auto& [key, value] : map) out.emplace_back(key, fields(value));
  return out;
}

TEST(AnalysisCache, ReloadEqualsTheFreshAnalysisAndIsReadyInTheFrameOfLoading) {
  platform::test::TempFolder folder;
  const auto clip = clickClip("song", 120, 20, 2);
  AnalyzerScene fresh(folder.path());
  fresh.analyzer.AddAnalysis(100, 200, "extra");
  fresh.analyzer.AddAnalysis(5, 25, "onlyInFile");
  fresh.analyzer.NewSong(clip);
  ASSERT_TRUE(fresh.runUntilReady());
  ASSERT_TRUE(platform::FileSystem::exists(folder / "song.rthm"));
  ASSERT_GT(fresh.analyzer.beats().count(), 0u);

  AnalyzerScene reload(folder.path());
  reload.analyzer.AddAnalysis(100, 200, "extra");
  reload.analyzer.AddAnalysis(0, 10, "onlyHere");
  int readyFrame = -1;
  reload.analyzer.onReadyToPlay.add(
      [&] { readyFrame = static_cast<int>(reload.engine.time().frameCount()); });
  reload.analyzer.NewSong(clip);
  reload.frame();  // the frame in which the pending track change loads the clip
  EXPECT_EQ(readyFrame, 1);
  EXPECT_TRUE(reload.analyzer.analysisComplete());
  EXPECT_EQ(reload.analyzer.lastAnalyzedFrame(), reload.analyzer.totalFrames());  // no pass ran

  for (const char* name : {"low", "mid", "high", "all", "extra"}) {
    SCOPED_TRACE(name);
    const AnalysisData& a = *fresh.analyzer.GetAnalysis(name);
    const AnalysisData& b = *reload.analyzer.GetAnalysis(name);
    EXPECT_EQ(list(a.magnitude), list(b.magnitude));
    EXPECT_EQ(list(a.flux), list(b.flux));
    EXPECT_EQ(list(a.magnitudeSmooth), list(b.magnitudeSmooth));
    EXPECT_EQ(list(a.magnitudeAvg), list(b.magnitudeAvg));
    EXPECT_EQ(entries(a.onsets), entries(b.onsets));
  }
  EXPECT_EQ(entries(fresh.analyzer.beats()), entries(reload.analyzer.beats()));
  EXPECT_EQ(entries(fresh.analyzer.changes()), entries(reload.analyzer.changes()));
  EXPECT_EQ(reload.analyzer.GetBeat(100).bpm, fresh.analyzer.GetBeat(100).bpm);
  // A band only in the analyzer keeps the zeros of its fresh start.
  const AnalysisData& onlyHere = *reload.analyzer.GetAnalysis("onlyHere");
  EXPECT_EQ(onlyHere.magnitude.size(), static_cast<std::size_t>(reload.analyzer.totalFrames()));
  EXPECT_EQ(onlyHere.onsets.count(), 0u);
}

TEST(AnalysisCache, FilesThatDoNotFitTheTrackAreIgnoredAndReplaced) {
  const auto clip = clickClip("song", 120, 12);
  const int frames = static_cast<int>(clip->frames / 1470);
  const std::uint64_t hash = AnalysisCache::HashSamples(clip->samples);
  auto record = [&](int length, std::uint64_t sampleHash) {
    AnalysisCache cache;
    cache.name = "song";
    cache.length = length;
    cache.sampleHash = sampleHash;
    return cache.Encode();
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* logged;  // empty: nothing to log
  };
  const std::vector<std::uint8_t> valid = record(frames, hash);
  const std::vector<Case> cases = {
      {"one frame too long", record(frames + 1, hash), ""},
      {"one frame too short", record(frames - 1, hash), ""},
      {"other samples", record(frames, hash ^ 1), "belongs to other samples"},
      {"truncated", std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2),
       "cannot be read"},
      {"garbage", std::vector<std::uint8_t>(300, 0xc1), "cannot be read"},
      {"empty", {}, "cannot be read"},
      {"a list for an object", {0x93, 0x01, 0x02, 0x03}, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::test::TempFolder folder;
    ASSERT_TRUE(platform::AtomicFile::writeBytes(folder / "song.rthm", c.bytes));
    platform::log::startCapture();
    AnalyzerScene scene(folder.path());
    scene.analyzer.NewSong(clip);
    scene.frame();
    EXPECT_FALSE(scene.analyzer.isReady());  // a pass runs instead
    ASSERT_TRUE(scene.runUntilReady());
    if (*c.logged) {
      EXPECT_TRUE(platform::log::capturedContains(c.logged));
    }
    platform::log::stopCapture();
    EXPECT_GT(scene.analyzer.all().onsets.count(), 0u);
    auto rewritten = AnalysisCache::Read(folder.path(), "song");
    ASSERT_TRUE(rewritten.ok()) << rewritten.error();
    EXPECT_EQ(rewritten->length, frames);
    EXPECT_EQ(rewritten->sampleHash, hash);
    EXPECT_EQ(rewritten->analyses.size(), 4u);
  }
}

// Any one changed sample, in any lane or in the tail, a swap of two samples or one more sample
// gives another hash; equal samples give equal hashes.
TEST(AnalysisCache, SampleHashSeesEveryChange) {
  std::vector<float> samples(8 * 5 + 3);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::sin(float(i) * 0.37f);
  const std::uint64_t original = AnalysisCache::HashSamples(samples);
  EXPECT_EQ(AnalysisCache::HashSamples(std::vector<float>(samples)), original);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    for (float changed : {samples[i] + 1e-7f, -samples[i], 0.0f}) {
      if (changed == samples[i]) continue;
      std::vector<float> other = samples;
      other[i] = changed;
      EXPECT_NE(AnalysisCache::HashSamples(other), original) << "sample " << i;
    }
    if (i + 1 < samples.size()) {
      std::vector<float> swapped = samples;
      std::swap(swapped[i], swapped[i + 1]);
      EXPECT_NE(AnalysisCache::HashSamples(swapped), original) << "swap at " << i;
    }
  }
  std::vector<float> longer = samples;
  longer.push_back(0.0f);
  EXPECT_NE(AnalysisCache::HashSamples(longer), original);
  std::vector<float> zeros(16, 0.0f);
  EXPECT_NE(AnalysisCache::HashSamples(zeros), AnalysisCache::HashSamples(std::span(zeros).first(8)));
}

TEST(AnalysisCache, EncodingKeepsEveryBitAndTheFileStaysInItsFolder) {
  AnalysisCache cache;
  cache.name = "../../escape";
  cache.length = 3;
  StoredAnalysis& band = cache.analyses.emplace_back();
  band.name = "low";
  band.magnitude = {-0.0f, 1e-40f, 3.5f};
  band.flux = {0, -1, 2};
  band.magnitudeSmooth = {1, 2, 3};
  band.magnitudeAvg = {0.25f, 0.5f, 0.75f};
  band.onsets.insertOrAssign(2, Onset{2, 0.5f, 3});
  cache.beatIndices = {1, 2};
  cache.beats.insertOrAssign(1, Beat{15.5f, 116, 1});
  cache.changeIndices = {2};
  cache.changes.insertOrAssign(2, -0.4f);

  auto decoded = AnalysisCache::Decode(cache.Encode());
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  EXPECT_TRUE(std::signbit(decoded->analyses[0].magnitude[0]));
  EXPECT_EQ(decoded->analyses[0].magnitude[1], 1e-40f);
  EXPECT_EQ(decoded->analyses[0].onsets.find(2)->rank, 3);
  EXPECT_EQ(decoded->beats.find(1)->length, 15.5f);
  EXPECT_EQ(decoded->changes.find(2) ? *decoded->changes.find(2) : 0.0f, -0.4f);
  EXPECT_EQ(decoded->name, "../../escape");

  platform::test::TempFolder folder;
  const auto path = AnalysisCache::PathFor(folder / "cache", cache.name);
  EXPECT_EQ(path.parent_path(), folder / "cache");
  ASSERT_TRUE(cache.Write(folder / "cache").ok());
  EXPECT_TRUE(AnalysisCache::Read(folder / "cache", cache.name).ok());
}

}  // namespace
}  // namespace dojo::analysis
