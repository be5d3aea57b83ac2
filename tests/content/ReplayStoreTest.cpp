/*
 * Checks how recorded runs become XML and how a replay folder is written, listed and filtered by
 * level. Most tests follow one path: sampleReplay builds a record, ReplayStore saves it below a
 * temporary folder, and loadAllReplays reads the folder back into a listing of good replays plus a
 * count of unreadable files. Damaged files are planted beside good ones by hand, and the captured
 * log shows what was said about them. A test that takes permissions away must run unprivileged,
 * because root ignores permission bits.
 */
#include "content/ReplayStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/xml/Xml.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::content {
namespace {

namespace fs = std::filesystem;
using platform::test::TempFolder;
using session::ActionKind;
using session::PatternStep;

// Fills both halves of a record, the header and the run, so that a field lost on the way to XML or
// back shows up in an equality check. Only the name and the level vary; isCustomTrack keeps its
// default, and the test that needs a custom run sets it itself.
ReplayRecord sampleReplay(std::string name, std::string level = "Level1") {
  ReplayRecord record;
  record.name = std::move(name);
  record.levelName = std::move(level);
  record.difficulty = session::Difficulty::Hard;
  session::SpawnEntry entry;
  entry.path = "Enemies/Grunt";
  entry.isLeft = false;
  entry.boxForward = 1.5f;
  entry.bonusType = session::EnemyBonus::ChargeBonus;
  entry.bonusAmount = 2;
  entry.spawnId = "0f8fad5b-d9cb-469f-a165-70867728950e";
  // One wave holds a single entry and the next holds two, which covers lists of different lengths.
  // The floats are mixed on purpose: 2.25 is exact in binary, 0.1 is not, and the 1e-7 below would
  // turn into 0.000000 if it were written with six fixed decimals.
  record.run.spawns = {{{{entry}}, 2.25f}, {{{entry, entry}}, 0.1f}};
  record.run.actions = {{ActionKind::Right, 2.5f, {-3.5f, {{entry.spawnId, 42.75f}}}},
                        {ActionKind::Up, 2.5f, {}},
                        {ActionKind::Left, 1e-7f, {0, {}}}};
  record.run.patterns = {{{PatternStep::Guarded, PatternStep::Blank, PatternStep::SwitchSide}}};
  record.run.blastbeatTime = 61.5f;
  record.run.abilities = {"Vitality", "LongReach"};
  return record;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the file
// is complete before the store looks at it. Binary mode keeps the bytes as given.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(ReplayRecordXml, RoundTripKeepsEveryFieldAndTheElementOrder) {
  const ReplayRecord record = sampleReplay("run");
  const std::string text = platform::toXml(record);
  const auto back = platform::fromXml<ReplayRecord>(text);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, record);
  // Writing the record that was read back must give the same text, so loading and saving a replay
  // again does not change its file.
  EXPECT_EQ(platform::toXml(*back), text);
  // The elements in their order; the new ones after the patterns, no reservedText.
  std::size_t at = 0;
  // Each search starts where the previous element was found, so an element that moved ahead of its
  // predecessor is no longer found and the test fails with its name in the trace. The closing "<"
  // after formatVersion keeps a version such as 10 from passing as 1.
  for (const char* element :
       {"<name>", "<isCustomTrack>", "<levelName>", "<reserved>", "<difficulty>Hard", "<spawns>", "<actions>",
        "<patterns>", "<blastbeatTime>", "<abilities>", "<formatVersion>1<"}) {
    SCOPED_TRACE(element);
    const std::size_t found = text.find(element, at);
    ASSERT_NE(found, std::string::npos);
    at = found;
  }
  EXPECT_EQ(text.find("reservedText"), std::string::npos);
  EXPECT_NE(text.find("<kind>Right</kind>"), std::string::npos);
  EXPECT_NE(text.find("<PatternStep>Guarded</PatternStep>"), std::string::npos);
}

// Files without blastbeatTime and abilities must still load. The missing time reads as -1 rather
// than 0, which keeps "never happened" apart from a blastbeat at the very start.
TEST(ReplayRecordXml, AnOldFileWithoutTheNewElementsReadsAsNeverBlastbeatAndNoAbilities) {
  const auto old = platform::fromXml<ReplayRecord>(
      "<ReplayRecord><name>old</name><levelName>Level2</levelName><difficulty>Normal</difficulty>"
      "<spawns/><actions/><patterns/></ReplayRecord>");
  ASSERT_TRUE(old.ok()) << old.error();
  EXPECT_EQ(old->run.blastbeatTime, -1);
  EXPECT_TRUE(old->run.abilities.empty());
  EXPECT_EQ(old->levelName, "Level2");
}

// A typed name has two fates: the file name is a cleaned form of it, while the record inside the
// file keeps it exactly, tab and newline included. Both are checked for each case.
TEST(ReplayStore, SaveNamesStayInTheFolderKeepTheExtensionAndTheTypedName) {
  struct Case {
    std::string name, file;
  };
  // Slashes and control characters become underscores, while spaces and dots stay. The long name
  // is cut to 193 characters, which with the 7 of "replay_" makes a stem of 200 before the
  // extension.
  const Case cases[] = {
      {"", "replay_.xml"},
      {"evening run", "replay_evening run.xml"},
      {"../x", "replay_.._x.xml"},
      {"a/b", "replay_a_b.xml"},
      {"tab\there\n", "replay_tab_here_.xml"},
      {std::string(300, 'n'), "replay_" + std::string(193, 'n') + ".xml"},
  };
  TempFolder data;
  const ReplayStore store(data.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplayStore::fileNameFor(c.name), c.file);
    const auto saved = store.saveReplay(sampleReplay(c.name));
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(*saved, store.folder() / c.file);
    const auto back = ReplayStore::readReplay(*saved);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->name, c.name);
  }
  // Nothing was written outside the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(data.path()), fs::directory_iterator()), 1);
}

// The file name depends on the record's name alone, so a second save under the same name replaces
// the first. The differing level tells which of the two survived.
TEST(ReplayStore, SavingTheSameNameTwiceKeepsOnlyTheSecond) {
  TempFolder data;
  const ReplayStore store(data.path());
  ReplayRecord first = sampleReplay("same");
  ASSERT_TRUE(store.saveReplay(first).ok());
  ReplayRecord second = sampleReplay("same", "Level4");
  ASSERT_TRUE(store.saveReplay(second).ok());
  const ReplayListing listing = store.loadAllReplays();
  ASSERT_EQ(listing.replays.size(), 1u);
  EXPECT_EQ(listing.replays[0].levelName, "Level4");
}

TEST(ReplayStore, AFailedWriteIsReportedAndKeepsTheOldFileWhole) {
  DOJO_EXPECT_UNPRIVILEGED([] {
    TempFolder data;
    const ReplayStore store(data.path());
    ASSERT_TRUE(store.saveReplay(sampleReplay("keep")).ok());
    const std::string before = *platform::AtomicFile::readText(store.folder() / "replay_keep.xml");
    // Without write permission on the folder no entry can be created or renamed in it, yet the
    // existing file stays readable. The new record has another level, so an overwrite would change
    // the text compared below.
    fs::permissions(store.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    const auto saved = store.saveReplay(sampleReplay("keep", "Level3"));
    // Write permission returns before the checks, because deleting the folder's contents
    // afterwards needs it as well.
    fs::permissions(store.folder(), fs::perms::owner_all);
    EXPECT_FALSE(saved.ok());
    EXPECT_FALSE(saved.error().empty());
    EXPECT_EQ(*platform::AtomicFile::readText(store.folder() / "replay_keep.xml"), before);
    // One entry means that the failed save left no half-written helper file beside the old replay.
    EXPECT_EQ(std::distance(fs::directory_iterator(store.folder()), fs::directory_iterator()), 1);
  });
}

// One bad file must not hide the good ones. Each bad file costs one log line and one count in
// unreadable, and it stays on disk so that the player's data is not lost.
TEST(ReplayStore, BadFilesAreLoggedOnceLeftOutAndLeftOnDiskWhileTheRestLoad) {
  TempFolder data;
  const ReplayStore store(data.path());
  ASSERT_TRUE(store.saveReplay(sampleReplay("good")).ok());
  const std::string whole = platform::toXml(sampleReplay("cut"));
  const auto replay = [](const std::string& body) { return "<ReplayRecord>" + body + "</ReplayRecord>"; };
  // The name doubles as the file stem, and why is a fragment that the log line for that file has
  // to contain.
  struct Bad {
    std::string name, text, why;
  };
  // The cases fail at different depths: text that is no XML, a document cut in half, a wrong root,
  // unknown enum names, numbers that are not finite, and sheer size. The last one has a name of 32
  // MiB plus one byte, 33554433 characters.
  const Bad bads[] = {
      {"empty", "", ""},
      {"garbage", "\x01\x02 not xml at all <<", ""},
      {"truncated", whole.substr(0, whole.size() / 2), ""},
      {"other-root", "<CustomTrackRecord><bpm>1</bpm></CustomTrackRecord>", "root element"},
      {"unknown-kind", replay("<actions><RecordedAction><kind>Sideways</kind></RecordedAction></actions>"),
       "'Sideways'"},
      {"unknown-difficulty", replay("<difficulty>Impossible</difficulty>"), "'Impossible'"},
      {"nan-time", replay("<spawns><RecordedSpawn><time>NaN</time></RecordedSpawn></spawns>"), "finite time"},
      {"inf-position",
       replay("<actions><RecordedAction><snapshot><enemyStamps><PositionStamp><x>INF</x></PositionStamp>"
              "</enemyStamps></snapshot></RecordedAction></actions>"),
       "not finite"},
      {"inf-fighter",
       replay("<actions><RecordedAction><snapshot><fighterX>-INF</fighterX></snapshot>"
              "</RecordedAction></actions>"),
       "fighter position"},
      {"huge", replay("<name>" + std::string((32u << 20) + 1, 'x') + "</name>"), "larger than the limit"},
  };
  for (const Bad& bad : bads) writeFile(store.folder() / (bad.name + ".xml"), bad.text);
  fs::create_directory(store.folder() / "folder.xml");
  // Opening a pipe for reading blocks until somebody writes to it. The store therefore has to
  // judge the file type before it opens the file, or this test would hang instead of failing.
  ASSERT_EQ(mkfifo((store.folder() / "pipe.xml").c_str(), 0600), 0);
  // The extension decides what is a candidate: this file is neither loaded nor counted as
  // unreadable.
  writeFile(store.folder() / "notes.txt", "not a replay and not listed");

  platform::log::startCapture();
  const ReplayListing listing = store.loadAllReplays();
  platform::log::stopCapture();
  ASSERT_EQ(listing.replays.size(), 1u);
  EXPECT_EQ(listing.replays[0].name, "good");
  // Ten bad files plus the directory and the pipe make twelve.
  EXPECT_EQ(listing.unreadable, static_cast<int>(std::size(bads)) + 2);
  const std::vector<platform::LogLine> lines = platform::log::captured();
  std::vector<Bad> expected(std::begin(bads), std::end(bads));
  expected.push_back({"folder", "", "not a regular file"});
  expected.push_back({"pipe", "", "not a regular file"});
  for (const Bad& bad : expected) {
    SCOPED_TRACE(bad.name);
    const fs::path file = store.folder() / (bad.name + ".xml");
    // A line counts only if the prefix, the reason and the path at its very end all match, so a
    // reason logged for the wrong file does not pass. The misspelt prefix is the text the log
    // really carries.
    const auto count = std::count_if(lines.begin(), lines.end(), [&](const platform::LogLine& line) {
      return line.text.starts_with("REPLAY READ FAILD: ") && line.text.find(bad.why) != std::string::npos &&
             line.text.ends_with("\nFILE: " + file.string());
    });
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(fs::exists(file));
  }
}

// With all permission bits gone the file still appears in the folder listing but cannot be opened,
// so the failure comes from reading and not from parsing.
TEST(ReplayStore, AnUnreadableFileIsLoggedAndLeftOut) {
  DOJO_EXPECT_UNPRIVILEGED([] {
    TempFolder data;
    const ReplayStore store(data.path());
    ASSERT_TRUE(store.saveReplay(sampleReplay("locked")).ok());
    ASSERT_TRUE(store.saveReplay(sampleReplay("open")).ok());
    fs::permissions(store.folder() / "replay_locked.xml", fs::perms::none);
    platform::log::startCapture();
    const ReplayListing listing = store.loadAllReplays();
    platform::log::stopCapture();
    ASSERT_EQ(listing.replays.size(), 1u);
    EXPECT_EQ(listing.replays[0].name, "open");
    EXPECT_EQ(listing.unreadable, 1);
    EXPECT_TRUE(platform::log::capturedContains("REPLAY READ FAILD: "));
  });
}

TEST(ReplayStore, AMissingFolderListsNothing) {
  TempFolder data;
  // Neither building the store nor listing may create the folder; a missing one is an empty result
  // and not an error.
  const ReplayListing listing = ReplayStore(data.path()).loadAllReplays();
  EXPECT_TRUE(listing.replays.empty());
  EXPECT_EQ(listing.unreadable, 0);
  EXPECT_FALSE(fs::exists(data.path() / "replays"));
}

// The filter works on a listing already loaded and keeps its order. "b" is saved before "a" yet
// comes out after it, so the order is not that of saving.
TEST(ReplaysForLevel, OnlyCatalogueRunsOfThatLevelInListingOrder) {
  TempFolder data;
  const ReplayStore store(data.path());
  ASSERT_TRUE(store.saveReplay(sampleReplay("b", "Level1")).ok());
  ASSERT_TRUE(store.saveReplay(sampleReplay("a", "Level1")).ok());
  ASSERT_TRUE(store.saveReplay(sampleReplay("c", "Level2")).ok());
  // The level differs only in the case of its first letter and must count as another level, as the
  // "level1" case below confirms.
  ASSERT_TRUE(store.saveReplay(sampleReplay("d", "level1")).ok());
  ReplayRecord custom = sampleReplay("e", "Level1");
  custom.isCustomTrack = true;
  ASSERT_TRUE(store.saveReplay(custom).ok());
  const ReplayListing listing = store.loadAllReplays();
  ASSERT_EQ(listing.replays.size(), 5u);
  struct Case {
    std::string level;
    std::vector<std::string> names;
  };
  // "e" is missing from the Level1 result although its level name matches, because custom tracks
  // are left out. A level without runs gives an empty list.
  const Case cases[] = {{"Level1", {"a", "b"}}, {"Level2", {"c"}}, {"level1", {"d"}}, {"Level9", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::vector<std::string> names;
    for (const ReplayEntry& entry : replaysForLevel(listing.replays, c.level)) names.push_back(entry.name);
    EXPECT_EQ(names, c.names);
  }
}

}  // namespace
}  // namespace dojo::content
