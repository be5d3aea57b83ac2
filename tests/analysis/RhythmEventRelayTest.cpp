// The event relay on a track with a known grid (loaded from a cache file written by the test):
// beats every 30 frames, a Low onset every 10 frames, a loudness change at frame 300.
#include "analysis/RhythmEventProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/AnalysisCache.h"
#include "analysis/RhythmEvent.h"
#include "support/AnalyzerHarness.h"
#include "support/TempFolder.h"

namespace dojo::analysis {
namespace {

using test::AnalyzerScene;

// One minute at 30 frames per second, each frame being 1,470 samples at 44,100 Hz.
constexpr int kFrames = 1800;

// Builds a silent clip, writes a cache file for it and opens a scene on the same folder. The audio
// has no beats of its own, so the events the tests see come from the hand-written grid, and the
// expected frames can be worked out by hand.
struct GridScene {
  platform::test::TempFolder folder;
  std::shared_ptr<platform::AudioClip> clip = test::silentClip("grid", std::int64_t{kFrames} * 1470);
  std::unique_ptr<AnalyzerScene> scene;

  GridScene() {
    AnalysisCache cache;
    cache.name = "grid";
    cache.length = kFrames;
    // Ties the cache to this clip's samples; the name and length above must match the clip as
    // well.
    cache.sampleHash = AnalysisCache::HashSamples(clip->samples, clip->channels);
    for (const char* name : {"low", "mid", "high", "all"}) {
      StoredAnalysis& band = cache.analyses.emplace_back();
      band.name = name;
      band.magnitude = band.flux = band.magnitudeSmooth = band.magnitudeAvg =
          std::vector<float>(kFrames, 0.0f);
    }
    for (int f = 0; f < kFrames; f += 10) cache.analyses[0].onsets.insertOrAssign(f, Onset{f, 1.0f, 1});
    for (int f = 0; f < kFrames; f += 30) {
      cache.beatIndices.push_back(f);
      // Beats 30 frames apart last one second at 30 frames per second, which is 60 BPM.
      cache.beats.insertOrAssign(f, Beat{30, 60, f});
    }
    cache.changeIndices = {300};
    cache.changes.insertOrAssign(300, 0.5f);
    EXPECT_TRUE(cache.Write(folder.path()).ok());
    // The scene is created after the cache is written, so the file is already in the folder when
    // the song is loaded.
    scene = std::make_unique<AnalyzerScene>(folder.path());
  }
  RhythmAnalyzer& analyzer() { return scene->analyzer; }
  // A provider on its own object, with handlers subscribed before it registers.
  RhythmEventProvider& provider(const std::function<void(RhythmEventProvider&)>& subscribe = {}) {
    platform::Object& object = scene->engine.scenes().activeScene().createObject("provider");
    // While the object is inactive the component does not register, so handlers added now also
    // catch what is raised during registration. Activating it after subscribing keeps that order.
    object.setActive(false);
    RhythmEventProvider& p = object.addComponent<RhythmEventProvider>();
    if (subscribe) subscribe(p);
    object.setActive(true);
    return p;
  }
  // One update is enough for readiness, as the analysis comes from the cache. A failed assertion
  // leaves only this helper, not the test that called it. Providers created before this call hear
  // the song load.
  void load() {
    analyzer().NewSong(clip);
    scene->frame();
    ASSERT_TRUE(analyzer().isReady());
    scene->playHeld();
  }
};

TEST(RhythmEventRelay, LookAheadDeliversFramesEarlyAndAGrownOffsetAtOnce) {
  GridScene grid;
  std::vector<std::pair<int, int>> onsets;  // (currentFrame, onset frame)
  std::vector<int> frames;
  RhythmEventProvider& early = grid.provider([&](RhythmEventProvider& p) {
    p.offset = 100;
    p.onOnset.add([&](OnsetType type, Onset onset) {
      EXPECT_EQ(type, OnsetType::Low);
      onsets.emplace_back(grid.analyzer().currentFrame(), onset.index);
    });
  });
  RhythmEventProvider& growing = grid.provider([&](RhythmEventProvider& p) {
    p.onFrameChanged.add([&](int frame, int) { frames.push_back(frame); });
  });
  grid.load();
  for (int f = 1; f <= 50; ++f) grid.scene->seek(f);
  // With an offset of 100, frame 50 of the song delivers frame 150, which carries an onset because
  // it is a multiple of 10.
  EXPECT_EQ(onsets.back(), std::make_pair(50, 150));
  EXPECT_EQ(early.currentOffset, 100);

  frames.clear();
  // The offset is raised during playback, after frames up to 50 were delivered with none. The next
  // update must fill the gap and not jump straight to frame 151.
  growing.offset = 100;
  grid.scene->seek(51);
  ASSERT_EQ(frames.size(), 101u);  // frames 51 ... 150 caught up, then 151 for frame 51
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], 51 + static_cast<int>(i));
}

TEST(RhythmEventRelay, OffsetIsKeptWithinTheLead) {
  struct Case {
    int lead, offset, kept;
  };
  // The upper limit is the lead less 25 frames: 300 gives 275 and 450 gives 425. A lead of 100 is
  // first raised to 300, so it also ends at 275. Negative offsets become 0.
  for (const Case c : {Case{300, 1000, 275}, Case{300, -5, 0}, Case{300, 100, 100}, Case{100, 1000, 275},
                       Case{450, 1000, 425}}) {
    SCOPED_TRACE(std::to_string(c.lead) + " / " + std::to_string(c.offset));
    GridScene grid;
    RhythmEventProvider& p = grid.provider();
    grid.load();
    grid.analyzer().setLead(c.lead);
    p.offset = c.offset;
    // The limit is applied by the next update, which also writes the corrected value back into the
    // public offset.
    grid.scene->seek(1);
    EXPECT_EQ(p.offset, c.kept);
    EXPECT_EQ(p.currentOffset, c.kept);
  }
}

TEST(RhythmEventRelay, SubBeatsFireOnPhaseCrossingsInOrder) {
  GridScene grid;
  std::vector<int> counts;
  grid.provider(
      [&](RhythmEventProvider& p) { p.onSubBeat.add([&](Beat, int count) { counts.push_back(count); }); });
  grid.load();
  // Frame 33 is 3 of 30 frames past the beat at 30. Clearing afterwards drops the sub-beats raised
  // on the way there.
  grid.scene->seek(33);  // phase 0.1
  counts.clear();
  grid.scene->seek(54);  // phase 0.8
  // One step from 0.1 to 0.8 raises three sub-beats, and in the order 2, 1, 3. Handlers cannot
  // rely on rising counts when frames are skipped.
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 3}));
  grid.scene->seek(57);  // 0.9
  counts.clear();
  // The phase falls from 0.9 to 0.1 across the beat at frame 60, and this wrap alone raises count
  // 0.
  grid.scene->seek(63);  // wraps to 0.1
  EXPECT_EQ(counts, std::vector<int>{0});
}

TEST(RhythmEventRelay, SkippedFramesArriveInOrderWithTheirBeatsAndChanges) {
  GridScene grid;
  std::vector<int> frames, beats;
  std::vector<std::pair<int, float>> changes;
  grid.provider([&](RhythmEventProvider& p) {
    p.onFrameChanged.add([&](int frame, int) { frames.push_back(frame); });
    p.onBeat.add([&](Beat beat) { beats.push_back(beat.index); });
    p.onChange.add([&](int frame, float value) { changes.emplace_back(frame, value); });
  });
  grid.load();
  // Brings the relay to a known frame; what it delivered up to 280 is then discarded, so only the
  // jump of 25 frames is judged.
  grid.scene->seek(280);
  frames.clear();
  beats.clear();
  grid.scene->seek(305);
  std::vector<int> expected;
  for (int f = 281; f <= 305; ++f) expected.push_back(f);
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(beats, (std::vector<int>{300}));
  EXPECT_EQ(changes, (std::vector<std::pair<int, float>>{{300, 0.5f}}));
}

TEST(RhythmEventRelay, SongLoadedReachesProvidersEnabledBeforeAndAfterReady) {
  GridScene grid;
  std::vector<std::string> loaded;
  auto subscribe = [&](const char* who) {
    // The name is captured by value because the parameter is gone once subscribe returns, while
    // the handler runs later. The list is captured by reference and outlives the handlers' use.
    return [&, who](RhythmEventProvider& p) {
      p.onSongLoaded.add([&, who](std::string name, int total) {
        loaded.push_back(std::string(who) + ":" + name + ":" + std::to_string(total));
      });
    };
  };
  RhythmEventProvider& before = grid.provider(subscribe("before"));
  EXPECT_TRUE(loaded.empty());
  grid.load();
  EXPECT_EQ(loaded, std::vector<std::string>{"before:grid:1800"});
  // A provider enabled after the song is ready is told about it during registration, without
  // another update, and the earlier provider does not hear it twice.
  RhythmEventProvider& after = grid.provider(subscribe("after"));
  EXPECT_EQ(loaded, (std::vector<std::string>{"before:grid:1800", "after:grid:1800"}));
  EXPECT_EQ(before.totalFrames, kFrames);
  EXPECT_EQ(after.totalFrames, kFrames);
}

TEST(RhythmEventRelay, EndOfSongReachesEveryProvider) {
  GridScene grid;
  int ends = 0;
  grid.provider([&](RhythmEventProvider& p) { p.onEndOfSong.add([&] { ++ends; }); });
  grid.provider([&](RhythmEventProvider& p) { p.onEndOfSong.add([&] { ++ends; }); });
  grid.load();
  // The end comes at the last frame index, 1,799.
  grid.scene->seek(kFrames - 1);
  EXPECT_EQ(ends, 2);
}

// An analysis on a worker (a folder import) has its own registry: the game's providers on this
// thread hear nothing of its song, and its providers hear it.
TEST(RhythmEventRelay, AnAnalysisOnAnotherThreadReachesOnlyThatThreadsProviders) {
  GridScene here;
  int heardHere = 0;
  here.provider([&](RhythmEventProvider& p) { p.onSongLoaded.add([&](std::string, int) { ++heardHere; }); });
  int heardThere = 0;
  std::thread worker([&] {
    // The whole scene is built, used and destroyed on the worker, so its providers and its
    // analyzer belong to that thread's registry.
    GridScene there;
    there.provider(
        [&](RhythmEventProvider& p) { p.onSongLoaded.add([&](std::string, int) { ++heardThere; }); });
    there.load();
  });
  // Joining first makes it valid to read the worker's plain int counter here.
  worker.join();
  EXPECT_EQ(heardThere, 1);
  EXPECT_EQ(heardHere, 0);
  // Loading the local song afterwards shows that the provider was able to hear all along, so the
  // zero above comes from the separation of the threads.
  here.load();
  EXPECT_EQ(heardHere, 1);
}

// The listener count is kept apart from the stored handlers: add raises it, and removing a handler
// that is still present lowers it. After clear the count stays at 2 with no handler left, so
// hasListeners can be true although raise calls nobody.
TEST(RhythmEvent, ListenerCountFollowsAddAndRemoveButNotClear) {
  RhythmEvent<int> event;
  std::vector<int> calls;
  const auto first = event.add([&](int v) { calls.push_back(v); });
  const auto second = event.add([&](int v) { calls.push_back(10 * v); });
  event.remove(first);
  event.remove(first);  // no longer subscribed: nothing changes
  EXPECT_EQ(event.listenerCount(), 1);
  event.raise(2);
  EXPECT_EQ(calls, std::vector<int>{20});
  event.add([&](int v) { calls.push_back(100 * v); });
  event.clear();
  EXPECT_EQ(event.listenerCount(), 2);
  EXPECT_TRUE(event.hasListeners());
  EXPECT_EQ(event.handlerCount(), 0u);
  event.raise(3);
  EXPECT_EQ(calls, std::vector<int>{20});
  event.remove(second);  // cleared already
  EXPECT_EQ(event.listenerCount(), 2);
}

}  // namespace
}  // namespace dojo::analysis
