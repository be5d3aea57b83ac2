/*
 * Checks how custom tracks are named, stored as an XML record beside a PNG, listed and removed.
 * Each test works in its own temporary data folder. saveCustomTrack derives a file name from the
 * title, fills it and the image path into the record it returns, and creates the custom_tracks
 * folder when needed. loadAllCustomTracks reads the folder back, sorted by name, and counts the
 * records it had to skip. Failures come back as results carrying an error text or end up in the
 * log, and files that cannot be read stay where they are.
 */
#include "content/CustomTrackLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

// One flat colour, so any pixel read back shows whether the picture survived saving.
platform::PixelTexture tinyPicture() { return platform::PixelTexture(4, 2, {200, 10, 10, 255}); }

CustomTrackRecord sampleRecord(std::optional<std::string> source) {
  CustomTrackRecord record;
  // These numbers are exact in binary, so they print as short decimals and compare equal after a
  // trip through XML.
  record.avgMagnitude = 0.25f;
  record.minMagnitude = 0.0625f;
  record.maxMagnitude = 0.75f;
  record.bpm = 128;
  record.length = 200.5f;
  record.sourcePath = std::move(source);
  return record;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement. A
// failure to open goes unreported, which means the folder has to exist already.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Takes a string rather than a char so that letters of several bytes can be repeated whole.
std::string repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(CustomTrackName, ShownAndFileNamesCutAtFortyCodePointsAndReplaceOnlySpaces) {
  struct Case {
    std::string title, shown, file;
  };
  const std::string forty = repeat("a", 40);
  // The file name is the shown name with spaces, slashes and backslashes turned into underscores.
  // Accents and other punctuation stay, and ".." becomes "__" because as a path part it would mean
  // the parent folder. In the "€€" case 39 letters leave room for one more code point, so one of
  // the two three-byte signs is kept.
  const Case cases[] = {
      {"My Song", "My Song", "My_Song"},
      {" two  spaces ", " two  spaces ", "_two__spaces_"},
      {"Café & Ünïcode-(live)!", "Café & Ünïcode-(live)!", "Café_&_Ünïcode-(live)!"},
      {"a/b\\c", "a/b\\c", "a_b_c"},
      {forty, forty, forty},
      {forty + "b", forty, forty},
      // 40 two-byte letters then more: the cut counts letters, not bytes.
      {repeat("é", 45), repeat("é", 40), repeat("é", 40)},
      // A three-byte character at the boundary stays whole.
      {repeat("a", 39) + "€€", repeat("a", 39) + "€", repeat("a", 39) + "€"},
      {"..", "..", "__"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(CustomTrackLibrary::shownName(c.title), c.shown);
    EXPECT_EQ(CustomTrackLibrary::fileNameFor(c.title), c.file);
  }
}

TEST(CustomTrackRecordXml, ElementsInFileOrderWithSourceLeftOutWhenThereIsNone) {
  CustomTrackRecord record = sampleRecord("/music/a.mp3");
  record.imagePath = "/data/custom_tracks/A.png";
  record.fileName = "A";
  record.tempoScale = 0.5f;
  const std::string text = platform::toXml(record);
  const std::vector<std::string> order = {
      "<avgMagnitude>0.25<", "<minMagnitude>0.0625<", "<maxMagnitude>0.75<",       "<bpm>128<",
      "<length>200.5<",      "<imagePath>",           "<sourcePath>/music/a.mp3<", "<fileName>A<",
      "<tempoScale>0.5<"};
  std::size_t at = text.find("<CustomTrackRecord");
  ASSERT_NE(at, std::string::npos) << text;
  for (const std::string& element : order) {
    // Searching on from the previous match is what checks the order: an element written too early
    // is not found after it.
    const std::size_t next = text.find(element, at);
    ASSERT_NE(next, std::string::npos) << element << " missing or out of order in\n" << text;
    at = next;
  }
  EXPECT_EQ(platform::fromXml<CustomTrackRecord>(text).value(), record);

  // An empty optional leaves the element out altogether rather than writing an empty one.
  record.sourcePath.reset();
  EXPECT_EQ(platform::toXml(record).find("sourcePath"), std::string::npos);
  // A record from before the tempo fix reads as unscaled.
  const auto old = platform::fromXml<CustomTrackRecord>(
      "<CustomTrackRecord><bpm>90</bpm><fileName>Old</fileName></CustomTrackRecord>");
  ASSERT_TRUE(old.ok()) << old.error();
  EXPECT_EQ(old->tempoScale, 1.0f);
  EXPECT_EQ(old->bpm, 90.0f);
}

TEST(CustomTrackLibrary, SavesBothFilesAndListsThemSortedWithMissingSources) {
  TempFolder data;
  const fs::path music = data / "song.mp3";
  // Only the presence of the source matters to the listing, so any text will do. The other track
  // names gone.mp3, which is never created, and is listed as missing instead of being skipped.
  writeFile(music, "not really music, but a readable regular file");
  const CustomTrackLibrary library(data.path());

  const auto zed = library.saveCustomTrack("Zed Song", sampleRecord(music.string()), tinyPicture());
  const auto alpha =
      library.saveCustomTrack("alpha", sampleRecord((data / "gone.mp3").string()), tinyPicture());
  ASSERT_TRUE(zed.ok()) << zed.error();
  ASSERT_TRUE(alpha.ok()) << alpha.error();
  EXPECT_EQ(zed->fileName, "Zed_Song");
  EXPECT_EQ(fs::path(zed->imagePath), data / "custom_tracks" / "Zed_Song.png");
  // The picture is loaded through the path in the returned record, which shows that the path and
  // the written file agree.
  const auto picture = platform::PixelTexture::loadPng(zed->imagePath);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->pixel(1, 1), (platform::Color{200, 10, 10, 255}));

  const CustomTrackListing listing = library.loadAllCustomTracks();
  ASSERT_EQ(listing.tracks.size(), 2u);
  EXPECT_EQ(listing.skipped, 0);
  // "Zed_Song" sorts before "alpha" by bytes: the order does not depend on the system's listing.
  EXPECT_EQ(listing.tracks[0].record, *zed);
  EXPECT_FALSE(listing.tracks[0].missing);
  EXPECT_EQ(listing.tracks[1].record, *alpha);
  EXPECT_TRUE(listing.tracks[1].missing);
}

TEST(CustomTrackLibrary, OneTitleFromTwoFoldersGetsTwoNamesAndTheSameSourceReplacesItsOwn) {
  TempFolder data;
  const CustomTrackLibrary library(data.path());
  struct Save {
    std::string source;
    float bpm;
    std::string expectedName;
  };
  // The source path decides which record a title belongs to. A second source with the same title
  // gets the next free number, and saving a known source again overwrites its own record, even
  // after others have been added.
  const Save saves[] = {
      {"/a/Intro.mp3", 100, "Intro"},   {"/b/Intro.mp3", 110, "Intro-2"}, {"/a/Intro.mp3", 120, "Intro"},
      {"/c/Intro.mp3", 130, "Intro-3"}, {"/b/Intro.mp3", 140, "Intro-2"},
  };
  for (const Save& save : saves) {
    CustomTrackRecord record = sampleRecord(save.source);
    record.bpm = save.bpm;
    const auto stored = library.saveCustomTrack("Intro", record, tinyPicture());
    ASSERT_TRUE(stored.ok()) << stored.error();
    EXPECT_EQ(stored->fileName, save.expectedName) << save.source;
  }
  const CustomTrackListing listing = library.loadAllCustomTracks();
  ASSERT_EQ(listing.tracks.size(), 3u);
  // Three records remain from five saves: 120 replaced 100 and 140 replaced 110. The order is by
  // name without the extension; by full file name "Intro-2.xml" would come before "Intro.xml", as
  // '-' sorts before '.'.
  EXPECT_EQ(listing.tracks[0].record.bpm, 120);
  EXPECT_EQ(listing.tracks[1].record.bpm, 140);
  EXPECT_EQ(listing.tracks[2].record.bpm, 130);
}

TEST(CustomTrackLibrary, BadRecordsAreLoggedSkippedAndLeftOnDisk) {
  TempFolder data;
  const CustomTrackLibrary library(data.path());
  // Besides giving the listing one good track, this save creates the folder that the bad files are
  // written into below.
  ASSERT_TRUE(library.saveCustomTrack("Good", sampleRecord(std::nullopt), tinyPicture()).ok());
  const auto record = [](const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<CustomTrackRecord>" + body + "</CustomTrackRecord>";
  };
  struct Bad {
    std::string name, text, why;
  };
  // An empty why matches any message, so for those rows only the log prefix and the file path are
  // checked. "device" names a source that exists but is no regular file, and "huge" carries a path
  // just over 1 MiB.
  const Bad bads[] = {
      {"not-xml", "this is not XML <", ""},
      {"other-root", "<ReplayRecord><bpm>1</bpm></ReplayRecord>", "root element"},
      {"nan", record("<bpm>NaN</bpm><fileName>nan</fileName>"), "bpm is not a finite number"},
      {"negative", record("<length>-1</length><fileName>negative</fileName>"), "length is negative"},
      {"letters", record("<avgMagnitude>abc</avgMagnitude><fileName>letters</fileName>"), "'abc'"},
      {"escape", record("<fileName>../x</fileName>"), "not a plain file name"},
      {"device", record("<sourcePath>/dev/zero</sourcePath><fileName>device</fileName>"),
       "not a regular file"},
      {"huge",
       record("<fileName>huge</fileName><imagePath>" + std::string((1 << 20) + 1, 'x') + "</imagePath>"), ""},
  };
  for (const Bad& bad : bads) writeFile(library.folder() / (bad.name + ".xml"), bad.text);

  platform::log::startCapture();
  const CustomTrackListing listing = library.loadAllCustomTracks();
  // The captured lines can still be read after the capture has stopped.
  platform::log::stopCapture();
  ASSERT_EQ(listing.tracks.size(), 1u);
  EXPECT_EQ(listing.tracks[0].record.fileName, "Good");
  EXPECT_EQ(listing.skipped, static_cast<int>(std::size(bads)));
  const std::vector<platform::LogLine> lines = platform::log::captured();
  for (const Bad& bad : bads) {
    SCOPED_TRACE(bad.name);
    const fs::path file = library.folder() / (bad.name + ".xml");
    // One single line has to hold all three parts, so a reason logged for another file does not
    // count.
    const bool logged = std::any_of(lines.begin(), lines.end(), [&](const platform::LogLine& line) {
      return line.text.starts_with("CUSTOM TRACK READ FAILD: ") &&
             line.text.find(bad.why) != std::string::npos && line.text.ends_with("\nFILE: " + file.string());
    });
    EXPECT_TRUE(logged);
    EXPECT_TRUE(fs::exists(file));
  }
}

TEST(CustomTrackLibrary, RemoveDeletesTheFilesNamedAfterTheRecordFile) {
  TempFolder data;
  const CustomTrackLibrary library(data.path());
  const auto stored = library.saveCustomTrack("Keep Me", sampleRecord("/x.mp3"), tinyPicture());
  ASSERT_TRUE(stored.ok()) << stored.error();
  // The record says another name: the files to delete are still the ones beside it.
  CustomTrackRecord renamed = *stored;
  // Moved.xml now holds a record that calls itself Someone_Else, so the name of the file and the
  // name inside it disagree.
  renamed.fileName = "Someone_Else";
  ASSERT_TRUE(platform::AtomicFile::writeText(library.folder() / "Moved.xml", platform::toXml(renamed)).ok());
  writeFile(library.folder() / "Moved.png", "png");
  writeFile(library.folder() / "Someone_Else.png", "png");

  EXPECT_TRUE(library.removeCustomTrack("Moved").ok());
  EXPECT_FALSE(fs::exists(library.folder() / "Moved.xml"));
  EXPECT_FALSE(fs::exists(library.folder() / "Moved.png"));
  // Deleting by the name inside the record would have taken this picture instead of Moved.png.
  EXPECT_TRUE(fs::exists(library.folder() / "Someone_Else.png"));
  EXPECT_TRUE(fs::exists(library.folder() / "Keep_Me.xml"));
  // Names that would lead out of the folder, or that are empty, are refused with an error.
  EXPECT_FALSE(library.removeCustomTrack("../Keep_Me").ok());
  EXPECT_FALSE(library.removeCustomTrack("").ok());
}

TEST(CustomTrackLibrary, AFailedWriteIsReportedAndKeepsTheOldRecordWhole) {
  // The superuser is not held back by permission bits, so the write below would succeed for it and
  // the test would prove nothing.
  DOJO_EXPECT_UNPRIVILEGED([] {
    TempFolder data;
    const CustomTrackLibrary library(data.path());
    ASSERT_TRUE(library.saveCustomTrack("Solo", sampleRecord("/s.mp3"), tinyPicture()).ok());
    // Without write permission no file can be created or renamed in the folder, though the
    // existing ones can still be listed and read.
    fs::permissions(library.folder(), fs::perms::owner_read | fs::perms::owner_exec);
    CustomTrackRecord changed = sampleRecord("/s.mp3");
    changed.bpm = 64;
    const auto stored = library.saveCustomTrack("Solo", changed, tinyPicture());
    // Restored before any check, so that the folder can be cleaned up whatever the checks find.
    fs::permissions(library.folder(), fs::perms::owner_all);
    EXPECT_FALSE(stored.ok());
    EXPECT_FALSE(stored.error().empty());
    const CustomTrackListing listing = library.loadAllCustomTracks();
    ASSERT_EQ(listing.tracks.size(), 1u);
    // Still the value from sampleRecord and not the 64 of the failed save.
    EXPECT_EQ(listing.tracks[0].record.bpm, 128);
    // Neither a temporary file nor anything else was left beside the two files.
    EXPECT_EQ(std::distance(fs::directory_iterator(library.folder()), fs::directory_iterator()), 2);
  });
}

TEST(CustomTrackLibrary, AMissingFolderListsNothingAndReadsNothing) {
  TempFolder data;
  const CustomTrackLibrary library(data.path());
  const CustomTrackListing listing = library.loadAllCustomTracks();
  EXPECT_TRUE(listing.tracks.empty());
  EXPECT_EQ(listing.skipped, 0);
  // Neither constructing the library nor listing it creates the folder, and a missing folder
  // counts as an empty list, not as a skipped record.
  EXPECT_FALSE(fs::exists(library.folder()));
}

}  // namespace
}  // namespace dojo::content
