// The Your Music hooks end to end on a synthesized WAV: library add, library list, autoplay --track.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayCommand.h"
#include "app/LibraryCommand.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/storage/DataFolders.h"
#include "support/AnalyzerHarness.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

namespace fs = std::filesystem;
using platform::test::TempFolder;

fs::path clickWav(const fs::path& file, double bpm, double seconds) {
  platform::writeSoundFile(file, *analysis::test::clickClip("clicks", bpm, seconds, 2),
                           platform::SoundFileType::Wav16);
  return file;
}

std::size_t libraryFiles(const fs::path& dataDir) {
  const fs::path folder = platform::DataFolders::resolve(dataDir.string()).gameData / "custom_tracks";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return 0;
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(CustomTrackHooks, AddedTrackIsListedAndAutoplayWinsItsFight) {
  TempFolder dir;
  const fs::path wav = clickWav(dir / "Clicks at 120.wav", 120, 40);
  const std::string dataDir = (dir / "home").string();

  const CommandOutcome added =
      runLibraryCommand({"library", "add", wav.string(), "--json", "--data-dir", dataDir});
  ASSERT_EQ(added.exitCode, 0) << added.errors;
  const nlohmann::json track = nlohmann::json::parse(added.output);
  EXPECT_EQ(track["fileName"], "Clicks_at_120");
  EXPECT_EQ(track["sourcePath"], wav.string());
  EXPECT_NEAR(track["bpm"].get<double>(), 120, 2);
  EXPECT_NEAR(track["length"].get<double>(), 40, 0.01);
  EXPECT_EQ(track["missing"], false);
  EXPECT_TRUE(fs::is_regular_file(track["imagePath"].get<std::string>()));

  const CommandOutcome listed = runLibraryCommand({"library", "list", "--json", "--data-dir", dataDir});
  ASSERT_EQ(listed.exitCode, 0) << listed.errors;
  const nlohmann::json listing = nlohmann::json::parse(listed.output);
  ASSERT_EQ(listing["tracks"].size(), 1u);
  EXPECT_EQ(listing["tracks"][0]["fileName"], "Clicks_at_120");

  const CommandOutcome fought = runAutoplayCommand({"autoplay", "--track", wav.string(), "--json"});
  ASSERT_EQ(fought.exitCode, 0) << fought.errors;
  const nlohmann::json run = nlohmann::json::parse(fought.output);
  EXPECT_EQ(run["victory"], true);
  EXPECT_GT(run["kills"].get<int>(), 0);
  EXPECT_NEAR(run["bpm"].get<double>(), 120, 2);
  EXPECT_GT(run["sync"]["detectedBeats"].get<int>(), 0);
  EXPECT_LE(run["sync"]["agreeing"].get<int>(), run["sync"]["detectedBeats"].get<int>());
  EXPECT_GE(run["sync"]["resyncs"].get<int>(), 0);
}

TEST(CustomTrackHooks, FilesThatCannotBeFoughtExitAsAddSaysAndStoreNothing) {
  TempFolder dir;
  const fs::path silence = dir / "silence.wav";
  platform::writeSoundFile(silence, *analysis::test::silentClip("silence", 44100 * 5),
                           platform::SoundFileType::Wav16);
  fs::create_directory(dir / "folder.mp3");
  struct Case {
    std::string file;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {(dir / "folder.mp3").string(), 2},
      {(dir / "nothing.mp3").string(), 2},
      {silence.string(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string dataDir = (dir / "home").string();
    const CommandOutcome added = runLibraryCommand({"library", "add", c.file, "--data-dir", dataDir});
    EXPECT_EQ(added.exitCode, c.exitCode) << added.errors;
    EXPECT_FALSE(added.errors.empty());
    EXPECT_TRUE(added.output.empty());
    const CommandOutcome fought = runAutoplayCommand({"autoplay", "--track", c.file, "--data-dir", dataDir});
    EXPECT_EQ(fought.exitCode, c.exitCode) << fought.errors;
    EXPECT_EQ(libraryFiles(dir / "home"), 0u);
  }
  const CommandOutcome both = runAutoplayCommand({"autoplay", "--level", "1", "--track", silence.string()});
  EXPECT_NE(both.exitCode, 0);
}

// A folder with music in it and below, a bad file and a silent one among them: the good ones are
// stored as one file at a time would store them, each bad one is reported, and the exit is 1.
TEST(CustomTrackHooks, AFolderIsAddedPastItsBadFiles) {
  TempFolder dir;
  const fs::path music = dir / "music";
  fs::create_directories(music / "deeper");
  clickWav(music / "fast.wav", 120, 30);
  clickWav(music / "deeper" / "Slow One.WAV", 100, 30);
  dojo::test::writeBytes(music / "broken.mp3", dojo::test::randomBytes(5000, 3));
  platform::writeSoundFile(music / "silence.flac", *analysis::test::silentClip("silence", 44100 * 5),
                           platform::SoundFileType::Flac16);
  dojo::test::writeBytes(music / "notes.txt", {'x'});
  const std::string dataDir = (dir / "home").string();

  const CommandOutcome added =
      runLibraryCommand({"library", "add", music.string(), "--json", "--jobs", "2", "--data-dir", dataDir});
  EXPECT_EQ(added.exitCode, 1);
  for (const char* bad : {"broken.mp3", "silence.flac"})
    EXPECT_NE(added.errors.find(bad), std::string::npos) << bad;
  EXPECT_EQ(added.errors.find("notes.txt"), std::string::npos) << "not a music file: passed over quietly";
  std::vector<nlohmann::json> printed;
  std::istringstream lines(added.output);
  for (std::string line; std::getline(lines, line);) printed.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(printed.size(), 2u) << added.output;
  // In the order found: the folder's files by path.
  EXPECT_EQ(printed[0]["fileName"], "Slow_One");
  EXPECT_EQ(printed[1]["fileName"], "fast");
  EXPECT_EQ(libraryFiles(dir / "home"), 4u);  // two records, two pictures

  // The same file added alone gives the same record.
  const std::string alone = (dir / "alone").string();
  const CommandOutcome one =
      runLibraryCommand({"library", "add", (music / "fast.wav").string(), "--json", "--data-dir", alone});
  ASSERT_EQ(one.exitCode, 0) << one.errors;
  nlohmann::json single = nlohmann::json::parse(one.output);
  for (const char* field : {"avgMagnitude", "minMagnitude", "maxMagnitude", "bpm", "length"})
    EXPECT_EQ(single[field], printed[1][field]) << field;
}

}  // namespace
}  // namespace dojo::app
