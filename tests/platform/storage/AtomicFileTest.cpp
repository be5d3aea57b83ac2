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

// A file over the cap is refused before it is read, with an error naming the file and the cap;
// one at the cap is read whole. The default cap refuses a 1 GiB file (sparse: nothing is written).
TEST(AtomicFile, ReadsRefuseFilesOverTheirCap) {
  TempFolder folder;
  struct Case {
    std::uintmax_t size;
    std::uint64_t cap;
    bool read;
  };
  const Case cases[] = {{0, 0, true},
                        {1, 0, false},
                        {10, 10, true},
                        {11, 10, false},
                        {5000, 4096, false},
                        {5000, 5000, true},
                        {std::uintmax_t{33} << 20, dataFileMaxBytes, false},
                        {std::uintmax_t{1} << 30, dataFileMaxBytes, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, cap " + std::to_string(c.cap));
    const fs::path file = folder / "data.bin";
    ASSERT_TRUE(AtomicFile::writeText(file, ""));
    fs::resize_file(file, c.size);
    const auto bytes = AtomicFile::readBytes(file, c.cap);
    const auto text = AtomicFile::readText(file, c.cap);
    EXPECT_EQ(bytes.ok(), c.read) << bytes.error();
    EXPECT_EQ(text.ok(), c.read) << text.error();
    if (c.read) {
      EXPECT_EQ(bytes->size(), c.size);
    } else {
      EXPECT_NE(bytes.error().find(file.string()), std::string::npos) << bytes.error();
      EXPECT_NE(bytes.error().find(std::to_string(c.cap)), std::string::npos) << bytes.error();
    }
  }
  EXPECT_FALSE(AtomicFile::readText(folder / "data.bin"));  // the default cap, on the 1 GiB file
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
