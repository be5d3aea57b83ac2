#include "platform/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::vector<std::string> folderNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const fs::path file = folder / "replay_a.xml";
  ASSERT_TRUE(AtomicFile::writeText(file, "first version, longer than the second"));
  ASSERT_TRUE(AtomicFile::writeText(file, "second"));
  EXPECT_EQ(AtomicFile::readText(file).value(), "second");
  const std::vector<std::uint8_t> bytes{0, 1, 2, 255, 0};
  ASSERT_TRUE(AtomicFile::writeBytes(folder / "wave.png", bytes));
  EXPECT_EQ(AtomicFile::readBytes(folder / "wave.png").value(), bytes);
  EXPECT_EQ(folderNames(folder.path()), (std::vector<std::string>{"replay_a.xml", "wave.png"}));
}

TEST(AtomicFile, FailuresAreReportedAndTouchNothing) {
  TempFolder folder;
  const Status missingFolder = AtomicFile::writeText(folder / "nope" / "file.xml", "x");
  EXPECT_FALSE(missingFolder);
  EXPECT_NE(missingFolder.error().find("nope"), std::string::npos);

  fs::create_directory(folder / "taken");
  EXPECT_FALSE(AtomicFile::writeText(folder / "taken", "x"));
  EXPECT_TRUE(fs::is_directory(folder / "taken"));
  EXPECT_EQ(folderNames(folder.path()), std::vector<std::string>{"taken"});

  const auto missing = AtomicFile::readText(folder / "absent.xml");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error().find("absent.xml"), std::string::npos);
  EXPECT_FALSE(AtomicFile::readText(folder / "taken"));
  // A FIFO in place of a file must neither block nor be read.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(AtomicFile::readBytes(folder / "fifo"));
}

TEST(AtomicFile, ReadWholeRefusesAFileAboveItsCapBeforeReadingIt) {
  TempFolder folder;
  const fs::path file = folder / "level.xml";
  ASSERT_TRUE(AtomicFile::writeText(file, std::string(1000, 'x')));
  struct Case {
    std::size_t cap;
    bool reads;
    const char* inError;
  };
  const Case cases[] = {
      {1000, true, ""}, {4096, true, ""}, {999, false, "larger than the 999 bytes"}, {0, false, "level.xml"}};
  for (const Case& c : cases) {
    const auto text = AtomicFile::readWhole(file, c.cap);
    EXPECT_EQ(text.ok(), c.reads) << c.cap;
    if (c.reads) {
      EXPECT_EQ(text.value().size(), 1000u);
    } else {
      EXPECT_NE(text.error().find(c.inError), std::string::npos) << text.error();
    }
  }
  // A sparse gibibyte would take that much memory if read: refused at once.
  fs::resize_file(file, std::uintmax_t{1} << 30);
  const auto huge = AtomicFile::readWhole(file, std::size_t{32} << 20);
  ASSERT_FALSE(huge);
  EXPECT_NE(huge.error().find("level.xml is larger than the 32 MiB"), std::string::npos) << huge.error();
}

// Readers during the writes, and the file after the writer is killed at some moment, see the
// old or the new content, never a mixture or a stub.
TEST(AtomicFile, ReadersAndKilledWritersNeverSeeAHalfFile) {
  TempFolder folder;
  const fs::path file = folder / "record.xml";
  const std::string a(1 << 18, 'a');
  const std::string b(1 << 18, 'b');
  ASSERT_TRUE(AtomicFile::writeText(file, a));
  for (int round = 0; round < 4; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        if (!AtomicFile::writeText(file, i % 2 ? a : b)) _exit(3);
      }
    }
    int torn = 0;
    for (int read = 0; read < 150; ++read) {
      const auto content = AtomicFile::readText(file);
      torn += !content || (content.value() != a && content.value() != b);
    }
    usleep(static_cast<useconds_t>(round * 450));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(torn, 0) << "round " << round;
    const std::string content = AtomicFile::readText(file).value();
    EXPECT_TRUE(content == a || content == b) << "size " << content.size();
  }
}

}  // namespace
}  // namespace dojo::platform
