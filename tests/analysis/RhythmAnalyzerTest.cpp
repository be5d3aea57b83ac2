// The track player and its analysis: the two analysis modes, readiness, track changes, the
// frame clock's end of song, owner notifications, named bands, and tempo on click tracks.
#include "analysis/RhythmAnalyzer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "analysis/OnsetType.h"
#include "platform/helpers/Log.h"
#include "support/AnalyzerHarness.h"
#include "support/TempFolder.h"

namespace dojo::analysis {
namespace {

using test::AnalyzerScene;
using test::clickClip;
using test::silentClip;

// Copies the first entries of a list so that two can be compared by value. The list must hold at
// least that many frames.
std::vector<float> head(const ListView<float>& list, int frames) {
  return std::vector<float>(list.begin(), list.begin() + frames);
}

// The same clip is analysed in full before it is ready, and then in a short pass with the rest
// done during playback. The split must not influence a single value, so the floats are compared
// exactly and not within a tolerance.
TEST(RhythmAnalyzer, MonoClipGivesTheSameBandValuesInTheWorkerAndAhead) {
  platform::test::TempFolder folder;
  const auto clip = clickClip("mono", 128, 30);  // 900 frames: 600 in the short pass, the rest ahead
  AnalyzerScene worker(folder.path(), true, false);
  worker.analyzer.NewSong(clip);
  ASSERT_TRUE(worker.runUntilReady());
  ASSERT_TRUE(worker.analyzer.analysisComplete());

  AnalyzerScene ahead(folder.path(), false, false);
  ahead.analyzer.NewSong(clip);
  ASSERT_TRUE(ahead.runUntilReady());
  EXPECT_FALSE(ahead.analyzer.analysisComplete());
  // The short pass covers 600 frames, so the last index is 599 and 300 frames remain for playback.
  EXPECT_EQ(ahead.analyzer.lastAnalyzedFrame(), 599);
  ahead.analyzer.Play();
  // The limit of 400 updates keeps the test from hanging if the analysis never completes; the
  // assertion after the loop then reports it.
  for (int i = 0; i < 400 && !ahead.analyzer.analysisComplete(); ++i) ahead.frame();
  ASSERT_TRUE(ahead.analyzer.analysisComplete());

  const int frames = worker.analyzer.totalFrames();
  for (const char* name : {"low", "mid", "high", "all"}) {
    SCOPED_TRACE(name);
    const AnalysisData& a = *worker.analyzer.GetAnalysis(name);
    const AnalysisData& b = *ahead.analyzer.GetAnalysis(name);
    EXPECT_EQ(head(a.magnitude, frames), head(b.magnitude, frames));
    EXPECT_EQ(head(a.flux, frames), head(b.flux, frames));
    EXPECT_EQ(head(a.magnitudeSmooth, frames), head(b.magnitudeSmooth, frames));
    EXPECT_EQ(a.onsets.keys(), b.onsets.keys());
    EXPECT_GT(a.onsets.count(), 0u);
  }
}

TEST(RhythmAnalyzer, OnlyTheLastOfTwoTracksBecomesReady) {
  struct Case {
    const char* what;
    int framesBetween;  // 0: both in a row; 1: the second while the first one's pass runs
  };
  for (const Case c : {Case{"in a row", 0}, Case{"while the first pass runs", 1}}) {
    SCOPED_TRACE(c.what);
    platform::test::TempFolder folder;
    AnalyzerScene scene(folder.path(), true, false);
    std::vector<std::string> ready;
    // The name is read when the notification arrives, so a late one from the first track would add
    // a second entry.
    scene.analyzer.onReadyToPlay.add([&] { ready.push_back(scene.analyzer.clipName()); });
    // 120 s make 3,600 frames against 240 for the second track, which leaves the first pass plenty
    // of work when its track is replaced.
    scene.analyzer.NewSong(clickClip("first", 100, 120));
    for (int i = 0; i < c.framesBetween; ++i) scene.frame();
    scene.analyzer.NewSong(clickClip("second", 120, 8));
    ASSERT_TRUE(scene.runUntilReady());
    // A few more updates after readiness give a stray notification of the first track the chance
    // to show up.
    for (int i = 0; i < 5; ++i) scene.frame();
    EXPECT_EQ(ready, std::vector<std::string>{"second"});
    EXPECT_EQ(scene.analyzer.totalFrames(), 8 * 30);
    EXPECT_TRUE(scene.analyzer.analysisComplete());
  }
}

TEST(RhythmAnalyzer, EndOfSongAtTheLastFrameButOne) {
  // 44,100 x 60 samples: 1,800 frames; the end comes at frame 1,799.
  for (const bool suppress : {false, true}) {
    SCOPED_TRACE(suppress ? "suppressed" : "notified");
    platform::test::TempFolder folder;
    AnalyzerScene scene(folder.path(), false, false);
    scene.analyzer.NewSong(silentClip("minute", 44100 * 60));
    ASSERT_TRUE(scene.runUntilReady());
    ASSERT_EQ(scene.analyzer.totalFrames(), 1800);
    scene.analyzer.suppressEndOfSong = suppress;
    int ends = 0;
    scene.analyzer.onEndOfSong.add([&] { ++ends; });
    scene.playHeld();
    // The second argument moves the position within the frame: even at 0.99 of frame 1,798 the
    // song has not ended.
    scene.seek(1798, 0.99f);
    EXPECT_EQ(scene.analyzer.currentFrame(), 1798);
    EXPECT_EQ(ends, 0);
    const int analysedBefore = scene.analyzer.lastAnalyzedFrame();
    scene.seek(1799);
    EXPECT_EQ(ends, suppress ? 0 : 1);
    // Reaching the end stops playback and rewinds to sample 0. With suppression neither happens:
    // the clip plays on and the position stays at 1799 x 1470 = 2,644,530.
    EXPECT_EQ(scene.analyzer.isPlaying(), suppress);
    // The rest of the frame's work is skipped either way: nothing analysed ahead.
    EXPECT_EQ(scene.analyzer.lastAnalyzedFrame(), analysedBefore);
    EXPECT_EQ(scene.analyzer.samplePosition(), suppress ? 1799.0 * 1470 : 0.0);
  }
}

// Receives the owner's named notifications.
class Owner : public platform::Component {
 public:
  std::vector<std::string> heard;

 protected:
  // Registers for the messages by name, so the component hears what is sent to its object without
  // subscribing to the analyzer's events.
  void awake() override {
    onMessage("OnReadyToPlay", [this] { heard.push_back("OnReadyToPlay"); });
    onMessage("OnEndOfSong", [this] { heard.push_back("OnEndOfSong"); });
  }
};

// An event subscriber takes the place of the named message: the expected lists show each
// notification by exactly one of the two ways. Both events are switched together here.
TEST(RhythmAnalyzer, OwnerGetsTheNamedNotificationOnlyWithoutSubscriber) {
  for (const bool subscribed : {false, true}) {
    SCOPED_TRACE(subscribed ? "subscribed" : "no subscriber");
    platform::test::TempFolder folder;
    AnalyzerScene scene(folder.path(), false, false);
    // The owner sits on the player's object and is added before the song, since readiness is one
    // of the messages it has to hear.
    Owner& owner = scene.player.addComponent<Owner>();
    std::vector<std::string> events;
    if (subscribed) {
      scene.analyzer.onReadyToPlay.add([&] { events.push_back("ready"); });
      scene.analyzer.onEndOfSong.add([&] { events.push_back("end"); });
    }
    scene.analyzer.NewSong(silentClip("short", 44100 * 2));
    ASSERT_TRUE(scene.runUntilReady());
    scene.playHeld();
    // Two seconds are 60 frames, so the end comes at frame 59.
    scene.seek(59);
    const std::vector<std::string> expectEvents =
        subscribed ? std::vector<std::string>{"ready", "end"} : std::vector<std::string>{};
    const std::vector<std::string> expectHeard =
        subscribed ? std::vector<std::string>{} : std::vector<std::string>{"OnReadyToPlay", "OnEndOfSong"};
    EXPECT_EQ(events, expectEvents);
    EXPECT_EQ(owner.heard, expectHeard);
  }
}

TEST(RhythmAnalyzer, NamedBandsWarnOnDuplicateAndUnknownNames) {
  platform::test::TempFolder folder;
  AnalyzerScene scene(folder.path());
  platform::log::startCapture();
  // A taken name is refused with a null result and a warning. An unknown name in GetAnalysis is
  // answered the same way, so callers have to check the pointer.
  EXPECT_EQ(scene.analyzer.AddAnalysis(0, 10, "low"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains("Analysis with name low already exists"));
  EXPECT_EQ(scene.analyzer.GetAnalysis("bass"), nullptr);
  EXPECT_TRUE(platform::log::capturedContains("Analysis with name bass was not found"));
  platform::log::stopCapture();
  const AnalysisData* bass = scene.analyzer.AddAnalysis(0, 10, "bass");
  ASSERT_NE(bass, nullptr);
  // AddAnalysis returns the data that a later lookup by name finds, not a separate copy.
  EXPECT_EQ(scene.analyzer.GetAnalysis("bass"), bass);
  EXPECT_EQ(scene.analyzer.GetAnalysis("all"), &scene.analyzer.all());
}

TEST(RhythmAnalyzer, BandAddedDuringThePassIsAnalysedLikeTheOthers) {
  platform::test::TempFolder folder;
  const auto clip = clickClip("late", 120, 20);
  AnalyzerScene early(folder.path(), true, false);
  // The reference scene adds the band before the song, so its values come from a pass that knew
  // the band from the start.
  early.analyzer.AddAnalysis(30, 350, "copy");
  early.analyzer.NewSong(clip);
  ASSERT_TRUE(early.runUntilReady());

  AnalyzerScene late(folder.path(), true, false);
  late.analyzer.NewSong(clip);
  late.frame();  // the pass starts
  late.analyzer.AddAnalysis(30, 350, "copy");
  ASSERT_TRUE(late.runUntilReady());
  const int frames = late.analyzer.totalFrames();
  // Equal values from frame 0 on show that the late band has also been given the frames before it
  // was added.
  EXPECT_EQ(head(late.analyzer.GetAnalysis("copy")->magnitude, frames),
            head(early.analyzer.GetAnalysis("copy")->magnitude, frames));
  // The copy must find its onsets at the same frames as the built-in mid band.
  EXPECT_EQ(late.analyzer.GetAnalysis("copy")->onsets.keys(), late.analyzer.mid().onsets.keys());
}

TEST(RhythmAnalyzer, SettingsAndLead) {
  platform::test::TempFolder folder;
  AnalyzerScene scene(folder.path(), false, false);
  // The lead has a lower limit of 300 frames: 100 is raised to it, while 450 is kept.
  scene.analyzer.setLead(100);
  EXPECT_EQ(scene.analyzer.lead(), 300);
  scene.analyzer.setLead(450);
  EXPECT_EQ(scene.analyzer.lead(), 450);
  // 60 s are 1,800 frames, more than the short pass covers, so analysis is still under way once
  // the scene is ready.
  scene.analyzer.NewSong(clickClip("long", 120, 60));
  ASSERT_TRUE(scene.runUntilReady());
  // Ready and still analysing ahead: the settings stay as they are.
  ASSERT_FALSE(scene.analyzer.analysisComplete());
  // The call has no effect in this state, so the mode stays as the scene was created.
  scene.analyzer.setPrecalculate(true);
  EXPECT_FALSE(scene.analyzer.precalculate());
}

// 45 s: at 90 BPM the grid settles on the tempo only after some 20 s of clicks.
TEST(RhythmAnalyzer, ClickTracksGiveTheirTempo) {
  for (const double bpm : {90.0, 120.0, 150.0}) {
    SCOPED_TRACE(bpm);
    platform::test::TempFolder folder;
    AnalyzerScene scene(folder.path(), true, false);
    scene.analyzer.NewSong(clickClip("clicks", bpm, 45, 2));
    ASSERT_TRUE(scene.runUntilReady());
    // The track's tempo is the one carried by the largest number of beats, so a few stray beats at
    // the start do not decide it.
    std::map<float, int> votes;
    for (const auto& [index, beat] : scene.analyzer.beats()) ++votes[beat.bpm];
    // Must hold before the search below: in an empty map max_element returns the end iterator,
    // which may not be dereferenced.
    ASSERT_FALSE(votes.empty());
    // Only the counts are compared. On a tie max_element keeps the first entry, which in this
    // ordered map is the lowest tempo.
    const auto best = std::max_element(votes.begin(), votes.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_NEAR(best->first, bpm, 1.0);
  }
}

}  // namespace
}  // namespace dojo::analysis
