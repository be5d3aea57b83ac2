/*
 * Runs a MusicPanel on a real mixer and source, with clips made in memory and time moved by hand.
 * Rendering advances the song; update then passes in the keys and lets the panel react to a song's
 * end or a pause from outside. The current song is an index into the song list, not into the rows,
 * so it survives sorting. Tests that need a panel build their own Fixture and so start from
 * silence.
 */
#include "frontend/MusicPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"

namespace dojo::frontend {
namespace {

// At 1000 frames a second one frame is a millisecond, so timeSamples reads as milliseconds.
constexpr int rate = 1000;

std::shared_ptr<const platform::AudioClip> clipOf(double seconds, const std::string& name = "clip") {
  auto clip = std::make_shared<platform::AudioClip>(name, static_cast<std::int64_t>(seconds * rate), 2, rate);
  clip->samples.assign(static_cast<std::size_t>(clip->frames) * 2, 0.1f);
  return clip;
}

// By byte value amy would sort last, which shows whether case is ignored; the lengths of 3, 4 and
// 5 seconds tell the clips apart.
std::vector<SongEntry> threeSongs() {
  return {{"Zed", "Rain", clipOf(3)}, {"amy", "Beat", clipOf(4)}, {"Bo", "Calm", clipOf(5)}};
}

struct Fixture {
  // The source is built on the mixer, so the mixer comes first and is destroyed last.
  platform::Mixer mixer{rate};
  platform::AudioSource source{mixer};
};

TEST(MusicPanel, ClockTextShowsMinutesAndTwoDigitSecondsWithMinutesWrappingAtAnHour) {
  // Seconds are cut, not rounded, so 9.99 gives 0:09. 3725 seconds are 1 hour, 2 minutes and 5
  // seconds, and the hour is dropped. A negative time reads as zero.
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {9.99, "0:09"}, {61, "1:01"}, {3599, "59:59"}, {3725, "2:05"}, {-3, "0:00"}};
  for (const Case& c : cases) EXPECT_EQ(MusicPanel::clockText(c.seconds), c.text) << c.seconds;
}

TEST(MusicPanel, RowsNameEverySongAndTheStartSongPlaysLit) {
  Fixture f;
  MusicPanel panel(f.source, threeSongs(), 1);
  ASSERT_EQ(panel.rows().size(), 3u);
  EXPECT_EQ(panel.rows()[0].name, "Zed - Rain");
  EXPECT_EQ(panel.rows()[2].duration, "Duration \n0:05");
  EXPECT_EQ(panel.current(), 1);
  EXPECT_EQ(panel.nowPlaying(), "amy - Beat");
  EXPECT_EQ(panel.durationText(), "0:04");
  EXPECT_TRUE(panel.playing());
  EXPECT_TRUE(f.source.isPlaying());
  for (const SongRow& row : panel.rows()) EXPECT_EQ(row.highlighted, row.songIndex == 1) << row.name;
}

TEST(MusicPanel, NextAndPreviousWrapAroundTheList) {
  struct Case {
    int start;
    bool forward;
    int expected;
  } cases[] = {{2, true, 0}, {0, false, 2}, {0, true, 1}, {2, false, 1}};
  for (const Case& c : cases) {
    Fixture f;
    MusicPanel panel(f.source, threeSongs(), c.start);
    c.forward ? panel.next() : panel.previous();
    EXPECT_EQ(panel.current(), c.expected) << c.start << (c.forward ? " next" : " previous");
    EXPECT_TRUE(panel.playing());
  }
}

TEST(MusicPanel, SpacePausesAndResumesBackspaceStopsAtZeroAndATextFieldKeepsBothKeys) {
  Fixture f;
  MusicPanel panel(f.source, threeSongs(), 0);
  // 1500 stereo frames are 1.5 seconds, half of the 3-second song, while the clock shows whole
  // seconds.
  std::vector<float> out(2 * 1500);
  f.mixer.render(out);
  panel.update(false, false, false);
  EXPECT_EQ(panel.elapsedText(), "0:01");
  EXPECT_NEAR(panel.progress(), 0.5f, 0.01f);

  panel.update(true, false, true);  // typing a space into the search
  EXPECT_TRUE(panel.playing());
  panel.update(false, true, true);
  EXPECT_TRUE(panel.playing());

  panel.update(true, true, false);  // Space wins
  EXPECT_FALSE(panel.playing());
  EXPECT_FALSE(f.source.isPlaying());
  // A pause keeps the position; had Backspace been taken as well, it would be 0.
  EXPECT_EQ(f.source.timeSamples(), 1500);
  panel.update(true, false, false);
  EXPECT_TRUE(panel.playing());

  panel.update(false, true, false);
  EXPECT_FALSE(panel.playing());
  EXPECT_EQ(panel.elapsedText(), "0:00");
  EXPECT_EQ(panel.progress(), 0.0f);
  EXPECT_EQ(f.source.timeSamples(), 0);
}

TEST(MusicPanel, AnEndedSongMovesOnToTheNextWrappingAtTheEnd) {
  Fixture f;
  MusicPanel panel(f.source, threeSongs(), 2);
  // 6000 frames run past the end of the 5-second clip. Keep the order render, pump, update.
  std::vector<float> out(2 * 6000);
  f.mixer.render(out);
  f.mixer.pump();
  panel.update(false, false, false);
  EXPECT_EQ(panel.current(), 0);
  EXPECT_TRUE(panel.playing());
  EXPECT_EQ(f.source.clip(), panel.songs()[0].clip);
}

TEST(MusicPanel, APauseFromOutsideResumesTheSameSongWhereItWas) {
  Fixture f;
  MusicPanel panel(f.source, threeSongs(), 1);
  std::vector<float> out(2 * 1000);
  f.mixer.render(out);
  f.source.pause();  // as a fight does
  // The source is paused, so this render must not move it on from 1000. The panel has to tell a
  // pause from an end, or it would go on to the next song.
  f.mixer.render(out);
  panel.update(false, false, false);
  EXPECT_EQ(panel.current(), 1);
  EXPECT_TRUE(f.source.isPlaying());
  EXPECT_EQ(f.source.timeSamples(), 1000);
}

TEST(MusicPanel, SeekMovesTheAudioAndTheBarAndNeedsAClip) {
  Fixture f;
  std::vector<SongEntry> songs = threeSongs();
  songs[0].clip = nullptr;  // still rendering
  MusicPanel panel(f.source, songs, 0);
  EXPECT_TRUE(panel.waitingForClip());
  EXPECT_FALSE(panel.playing());
  panel.seek(0.5f);
  EXPECT_EQ(panel.progress(), 0.0f);

  // A clip that arrives for the current song starts playing at once. A quarter of its 120 seconds
  // is 30 seconds, or 30000 frames.
  panel.setClip(0, clipOf(120));
  EXPECT_FALSE(panel.waitingForClip());
  EXPECT_TRUE(panel.playing());
  EXPECT_EQ(panel.rows()[0].duration, "Duration \n2:00");
  panel.seek(0.25f);
  EXPECT_EQ(panel.progress(), 0.25f);
  EXPECT_EQ(panel.elapsedText(), "0:30");
  EXPECT_EQ(f.source.timeSamples(), 30 * rate);
}

TEST(MusicPanel, FilterIsACaseInsensitivePatternAndABadOneLeavesTheRows) {
  Fixture f;
  MusicPanel panel(f.source, threeSongs(), 0);
  ASSERT_TRUE(panel.filter("^(zed|BO)"));
  std::vector<bool> shown;
  for (const SongRow& row : panel.rows()) shown.push_back(row.visible);
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));

  // A bad pattern leaves the rows of the last good one and an error that quotes it; the empty
  // pattern below clears the error and shows all rows.
  EXPECT_FALSE(panel.filter("(unclosed"));
  EXPECT_NE(panel.error().find("(unclosed"), std::string::npos);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(panel.rows()[i].visible, shown[i]);

  ASSERT_TRUE(panel.filter(""));
  EXPECT_TRUE(panel.error().empty());
  for (const SongRow& row : panel.rows()) EXPECT_TRUE(row.visible);
}

TEST(MusicPanel, SortingOrdersRowsIgnoringCaseAndKeepsTheHighlightOnThePlayingSong) {
  Fixture f;
  MusicPanel panel(f.source, threeSongs(), 0);
  panel.sortByName();
  std::vector<std::string> names;
  for (const SongRow& row : panel.rows()) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"amy - Beat", "Bo - Calm", "Zed - Rain"}));
  // Zed is still song 0 although its row is now the third. Next moves to song 1, amy, which sits
  // in the first row.
  EXPECT_EQ(panel.current(), 0);
  EXPECT_TRUE(panel.rows()[2].highlighted);
  EXPECT_FALSE(panel.rows()[0].highlighted);
  panel.next();  // next follows the song order, not the row order
  EXPECT_EQ(panel.nowPlaying(), "amy - Beat");
  EXPECT_TRUE(panel.rows()[0].highlighted);
}

TEST(MusicPanel, AnEmptyListIsDisabledAndEveryOperationLeavesItAlone) {
  Fixture f;
  // The start index 3 matches no song, and current reads 0 instead.
  MusicPanel panel(f.source, {}, 3);
  EXPECT_FALSE(panel.enabled());
  panel.next();
  panel.previous();
  panel.playPause();
  panel.select(0);
  panel.update(true, false, false);
  panel.seek(0.5f);
  EXPECT_FALSE(panel.playing());
  EXPECT_FALSE(f.source.isPlaying());
  EXPECT_EQ(panel.current(), 0);
  EXPECT_TRUE(panel.nowPlaying().empty());
}

}  // namespace
}  // namespace dojo::frontend
