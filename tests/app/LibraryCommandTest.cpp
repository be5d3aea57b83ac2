/*
 * Runs the library command in-process against a temporary data folder and checks its JSON and its
 * text listing. Tracks are saved through the same library class the game data uses, and one broken
 * record is written beside them by hand. The command then has to find both by the --data-dir root
 * alone, so the folder resolved in the test and the one passed to the command must be the same.
 */
#include "app/LibraryCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/CustomTrackLibrary.h"
#include "platform/storage/DataFolders.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

namespace fs = std::filesystem;
using platform::test::TempFolder;

TEST(LibraryCommand, ListsTracksSortedWithMissingAndCountsUnreadableRecords) {
  TempFolder dir;
  // The library takes the resolved game data folder, while the command gets the root and does its
  // own resolving.
  const fs::path gameData = platform::DataFolders::resolve(dir.path().string()).gameData;
  const content::CustomTrackLibrary library(gameData);
  const fs::path music = dir / "here.ogg";
  // The text is no real audio, yet the track must be listed as not missing: the listing asks for a
  // file that is there, not for music that decodes.
  std::ofstream(music) << "readable";
  const platform::PixelTexture picture(2, 2, {1, 2, 3, 255});
  content::CustomTrackRecord record;
  // The one record serves both saves; between them just the source path changes, so bpm and length
  // are the same for both tracks.
  record.bpm = 96;
  record.length = 12.5f;
  record.sourcePath = (dir / "gone.ogg").string();
  // Saved before "a side" to show that the listing sorts. The space in the name becomes an
  // underscore, giving b_side.
  ASSERT_TRUE(library.saveCustomTrack("b side", record, picture).ok());
  record.sourcePath = music.string();
  ASSERT_TRUE(library.saveCustomTrack("a side", record, picture).ok());
  // The bpm is no number, so the whole record is unreadable. It adds one to skipped and does not
  // appear among the tracks.
  std::ofstream(library.folder() / "broken.xml") << "<CustomTrackRecord><bpm>abc</bpm></CustomTrackRecord>";

  const CommandOutcome json =
      runLibraryCommand({"library", "list", "--json", "--data-dir", dir.path().string()});
  ASSERT_EQ(json.exitCode, 0) << json.errors;
  const nlohmann::json result = nlohmann::json::parse(json.output);
  EXPECT_EQ(result["skipped"], 1);
  ASSERT_EQ(result["tracks"].size(), 2u);
  EXPECT_EQ(result["tracks"][0]["fileName"], "a_side");
  EXPECT_EQ(result["tracks"][0]["missing"], false);
  EXPECT_EQ(result["tracks"][0]["sourcePath"], music.string());
  EXPECT_EQ(result["tracks"][1]["fileName"], "b_side");
  EXPECT_EQ(result["tracks"][1]["missing"], true);
  EXPECT_EQ(result["tracks"][1]["bpm"], 96.0);
  // 12.5 is exact in a float, so it can be compared with the double without a tolerance.
  EXPECT_EQ(result["tracks"][1]["length"], 12.5);
  // The record never set a tempo scale; 1 is the default that went through the file.
  EXPECT_EQ(result["tracks"][1]["tempoScale"], 1.0);

  const CommandOutcome text = runLibraryCommand({"library", "list", "--data-dir", dir.path().string()});
  ASSERT_EQ(text.exitCode, 0) << text.errors;
  EXPECT_NE(text.output.find("2 tracks, 1 unreadable"), std::string::npos) << text.output;
  // The same values as in the JSON, but the whole bpm is shown without decimals and the missing
  // flag becomes a remark.
  EXPECT_NE(text.output.find("b_side  96 BPM  12.5 s  (music file missing)"), std::string::npos)
      << text.output;
}

TEST(LibraryCommand, AnEmptyDataFolderListsNoTracksAndAMissingSubcommandIsAnError) {
  TempFolder dir;
  const CommandOutcome json =
      runLibraryCommand({"library", "list", "--json", "--data-dir", dir.path().string()});
  ASSERT_EQ(json.exitCode, 0) << json.errors;
  // Compared as raw text, since parsing would hide the order of the keys and the closing newline.
  EXPECT_EQ(json.output, "{\"tracks\":[],\"skipped\":0}\n");
  EXPECT_EQ(runLibraryCommand({"library"}).exitCode, 2);
}

}  // namespace
}  // namespace dojo::app
