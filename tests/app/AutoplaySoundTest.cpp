// Autoplay's recorded sound, heard by code: each action's sound begins with the mix of the frame
// that took it, and the metronome's count-in ticks fall on the music's beats. Each run mutes one
// of the mixer's two levels through the player's stored volume, so the other is heard alone.
#include "app/AutoplayRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/decoding/SoundFileReader.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "session/LevelCatalog.h"
#include "session/Volume.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using session::VolumeKind;

constexpr int songBars = 12;
constexpr std::int64_t buffer = platform::Mixer::blockFrames;
constexpr std::int64_t frame = 48000 / 60;  // sound frames per game frame
// Heard: above -60 dBFS. A muted level plays at -80 dB, below it.
constexpr float audible = 1e-3f;
// The metronome clicks for 30 ms from just before each beat: actions this close to the beat
// are drowned by it and not judged.
constexpr float clickReachSeconds = 0.07f;

struct Heard {
  AutoplayResults results;
  std::vector<float> mono;  // sound frames, both channels summed
};

Heard playWithMuted(VolumeKind muted) {
  platform::test::TempFolder folder;
  const platform::DataFolders data = platform::DataFolders::resolve((folder / "run").string());
  EXPECT_TRUE(data.create());
  {
    platform::Preferences preferences(data.preferencesFile());
    preferences.setFloat(session::volumePreferenceKey(muted), 0);
    preferences.save();
  }
  AutoplayRequest request{.level = 1, .dataDir = (folder / "run").string(), .songBars = songBars};
  request.audio = folder / "heard.wav";
  AutoplayOutcome outcome = runAutoplay(request);
  EXPECT_TRUE(outcome.results) << outcome.error;
  if (!outcome.results) return {};

  auto reader = platform::SoundFileReader::open(request.audio);
  EXPECT_EQ(reader->format().sampleRate, 48000);
  EXPECT_EQ(reader->format().channels, 2);
  Heard heard{std::move(*outcome.results), {}};
  std::vector<float> block(8192);
  for (std::int64_t got = reader->read(block); got > 0; got = reader->read(block)) {
    for (std::int64_t i = 0; i + 1 < got; i += 2) heard.mono.push_back(block[i] + block[i + 1]);
  }
  EXPECT_EQ(static_cast<std::int64_t>(heard.mono.size()), heard.results.soundFrames);
  return heard;
}

float peak(const std::vector<float>& mono, std::int64_t from, std::int64_t to) {
  float loudest = 0;
  for (std::int64_t i = std::max<std::int64_t>(0, from); i < std::min<std::int64_t>(mono.size(), to); ++i)
    loudest = std::max(loudest, std::fabs(mono[static_cast<std::size_t>(i)]));
  return loudest;
}

bool quiet(const std::vector<float>& mono, std::int64_t from, std::int64_t to) {
  return peak(mono, from, to) < audible;
}

// The first frame in [from, to) at least this loud.
std::optional<std::int64_t> firstHeard(const std::vector<float>& mono, std::int64_t from, std::int64_t to,
                                       float loudness = audible) {
  for (std::int64_t i = std::max<std::int64_t>(0, from); i < std::min<std::int64_t>(mono.size(), to); ++i) {
    if (std::fabs(mono[static_cast<std::size_t>(i)]) >= loudness) return i;
  }
  return std::nullopt;
}

TEST(AutoplaySound, EachAcceptedActionIsHeardFromTheFrameThatTookIt) {
  const Heard effects = playWithMuted(VolumeKind::Music);
  const AutoplayResults& r = effects.results;
  ASSERT_EQ(r.actionSoundFrames.size(), r.actions.size());
  int judged = 0;
  for (std::size_t i = 0; i < r.actions.size(); ++i) {
    const session::ActionTiming& action = r.actions[i];
    if (!action.accepted || std::fabs(action.offsetSeconds) < clickReachSeconds) continue;
    const std::int64_t took = r.actionSoundFrames[i];
    // The sound rises over what came before (silence, or the last sound's tail) within a buffer
    // of the frame's first sound frame.
    const float before = peak(effects.mono, took - 3 * buffer, took - buffer);
    const std::optional<std::int64_t> onset =
        firstHeard(effects.mono, took - buffer, took + 3 * buffer, std::max(audible, 4 * before));
    ASSERT_TRUE(onset) << "action " << i << " at " << action.songTime << " s is not heard";
    EXPECT_LE(std::llabs(*onset - took), buffer) << "action " << i << " at " << action.songTime << " s";
    ++judged;
  }
  EXPECT_GE(judged, 20) << "too few actions away from the metronome's clicks to judge";
}

TEST(AutoplaySound, TheCountInTicksFallOnTheMusicsBeats) {
  auto catalog = session::loadLevelCatalog();
  ASSERT_TRUE(catalog) << catalog.error();
  const double beat = 48000 * 60.0 / catalog->levels.front().bpm;  // sound frames

  // The song begins on its first beat; the beat clock starts with it, and its first tick
  // (the metronome's first click) comes as the second beat is due.
  const Heard music = playWithMuted(VolumeKind::Sound);
  const std::optional<std::int64_t> songStart = firstHeard(music.mono, 0, std::int64_t(music.mono.size()));
  ASSERT_TRUE(songStart) << "no music in the recording";
  const Heard effects = playWithMuted(VolumeKind::Music);
  ASSERT_FALSE(effects.results.actionSoundFrames.empty());
  const std::int64_t firstAction = effects.results.actionSoundFrames.front();

  // The count-in plays the clicks alone: each one a beat after the last, on the music's beat.
  std::int64_t from = 0;
  int ticks = 0;
  while (true) {
    const std::optional<std::int64_t> click = firstHeard(effects.mono, from, firstAction - buffer);
    if (!click) break;
    ++ticks;
    const double due = double(*songStart) + beat * ticks;
    EXPECT_LE(std::fabs(double(*click) - due), double(frame)) << "tick " << ticks << " of the count-in";
    from = *click + frame * 4;  // past this click's 30 ms
    while (from < firstAction && !quiet(effects.mono, from, from + buffer)) from += buffer;
  }
  EXPECT_GE(ticks, 4) << "the count-in's ticks are missing";
}

}  // namespace
}  // namespace dojo::app
