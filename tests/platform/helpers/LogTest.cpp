/*
 * Writes real log files into a temporary folder and checks how they rotate. A small guard points
 * the log at a file and lets it go at the end of its scope, and the tests read the files only
 * after that. Together they cover the size limit, the order of the kept lines, a file left by an
 * earlier run and a line too long for any file.
 */
#include "platform/helpers/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr std::uintmax_t maxBytes = std::uintmax_t{1} << 20;  // each log file

std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Writes into the file quietly; the file is let go however the test ends.
class LogFile {
 public:
  explicit LogFile(const fs::path& file) {
    log::setEcho(false);
    log::setFile(file);
  }
  ~LogFile() {
    // The log is shared by the whole program, so the file must be released before the temporary
    // folder goes, and echo is turned on again for later tests.
    log::setFile({});
    log::setEcho(true);
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
};

TEST(Log, FileRotatesKeepingThreeFilesOfAtMostOneMebibyte) {
  TempFolder folder;
  const fs::path file = folder / "downbeat.log";
  const std::string filler(120, '.');
  int count = 0;
  {
    LogFile open(file);
    // 7 << 19 bytes are 3.5 MiB, more than three files of 1 MiB can hold, so the oldest lines have
    // to be dropped.
    for (std::uintmax_t written = 0; written < (std::uintmax_t{7} << 19); ++count) {
      const std::string line = "line " + std::to_string(count) + " " + filler;
      log::info(line);
      written += line.size() + 1;
    }
  }
  EXPECT_EQ(namesIn(folder.path()),
            (std::vector<std::string>{"downbeat.log", "downbeat.log.1", "downbeat.log.2"}));
  // Oldest first: whole lines, numbered without a gap across the files, ending with the last.
  std::vector<std::string> lines;
  for (const char* name : {"downbeat.log.2", "downbeat.log.1", "downbeat.log"}) {
    const fs::path part = folder / name;
    EXPECT_LE(fs::file_size(part), maxBytes) << name;
    if (std::string(name) != "downbeat.log") {
      // A file is left only when the next line does not fit, and these lines are under 200 bytes,
      // so a rotated file is nearly full.
      EXPECT_GT(fs::file_size(part), maxBytes - 200) << name;
    }
    for (std::string& line : linesOf(part)) lines.push_back(std::move(line));
  }
  ASSERT_FALSE(lines.empty());
  // Skips the five characters of "line " to read the number.
  const int first = std::stoi(lines.front().substr(5));
  EXPECT_GT(first, 0) << "the oldest lines are dropped";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(lines[i], "line " + std::to_string(first + static_cast<int>(i)) + " " + filler) << i;
  }
  EXPECT_EQ(first + static_cast<int>(lines.size()), count);
}

TEST(Log, AFullFileFromAnEarlierRunRotatesAtTheFirstLineAndLongLinesAreCut) {
  TempFolder folder;
  const fs::path file = folder / "downbeat.log";
  // This file has 9 bytes left, too few for the first warning, so that line starts a new file. The
  // huge error then forces a second rotation, which moves the earlier file on to .2 in place of
  // the oldest one.
  std::ofstream(file, std::ios::binary) << std::string(maxBytes - 10, 'a') << '\n';
  std::ofstream(folder / "downbeat.log.2", std::ios::binary) << "oldest\n";
  {
    LogFile open(file);
    log::warning("first of this run");
    log::error(std::string(2 * maxBytes, 'b'));
  }
  EXPECT_EQ(fs::file_size(folder / "downbeat.log.2"), maxBytes - 9) << "the earlier run's file";
  EXPECT_EQ(linesOf(folder / "downbeat.log.1"), std::vector<std::string>{"warning: first of this run"});
  EXPECT_EQ(fs::file_size(file), maxBytes);
  const auto cut = linesOf(file);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_TRUE(cut[0].starts_with("error: bbb"));
  EXPECT_EQ(namesIn(folder.path()).size(), 3u);
}

}  // namespace
}  // namespace dojo::platform
