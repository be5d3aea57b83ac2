/*
 * Checks the static path helpers of FileSystem, partly on plain strings and partly on real files
 * in a TempFolder that each such test creates for itself. Name cleaning and parent or root lookups
 * compare results with fixed text. Listing, moving and deleting first write small files, then look
 * at both the returned result and what is left on disk.
 */
#include "platform/storage/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

TEST(FileSystem, SafeFileNameKeepsNamesInsideTheirFolder) {
  struct Case {
    std::string name;
    std::string expected;
  };
  // The length 8 is passed by hand so that the NUL and "byte" are part of the name; a plain
  // literal would stop at "nul".
  const Case cases[] = {
      {"my run 01", "my run 01"},
      {"Ünïcödé ✓", "Ünïcödé ✓"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"..", "__"},
      {".", "_"},
      {"", "_"},
      {"a/b\\c", "a_b_c"},
      {std::string("nul\0byte", 8), "nul_byte"},
      {"tab\there\nnew\x7f", "tab_here_new_"},
      {".hidden", ".hidden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileSystem::safeFileName(c.name), c.expected);
    // A name counts as safe exactly when cleaning leaves it unchanged, so the two functions must
    // agree on each row.
    EXPECT_EQ(FileSystem::isSafeFileName(c.name), c.name == c.expected);
  }
  // Long names are cut on a character boundary, never inside a multi-byte character.
  std::string longName;
  for (int i = 0; i < 150; ++i) longName += "é";
  const std::string cut = FileSystem::safeFileName(longName);
  EXPECT_LE(cut.size(), 200u);
  // "é" takes two bytes in UTF-8, so the input has 300 bytes and an odd size would mean half a
  // character was kept.
  EXPECT_EQ(cut.size() % 2, 0u);
  EXPECT_EQ(cut, longName.substr(0, cut.size()));
}

TEST(FileSystem, ListsFilesByPatternAndFolders) {
  TempFolder folder;
  for (const char* name : {"replay_a.xml", "replay_b.xml", "notes.txt", "xml"})
    std::ofstream(folder / name) << "x";
  // A folder whose name matches the pattern: listFiles must leave it out and listFolders must
  // return it.
  fs::create_directory(folder / "sub.xml");
  auto xml = FileSystem::listFiles(folder.path(), "*.xml");
  ASSERT_TRUE(xml);
  std::vector<std::string> names;
  for (const auto& path : xml.value()) names.push_back(path.filename().string());
  // Sorted first, so the test does not depend on the order of the listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"replay_a.xml", "replay_b.xml"}));

  auto folders = FileSystem::listFolders(folder.path());
  ASSERT_TRUE(folders);
  ASSERT_EQ(folders.value().size(), 1u);
  EXPECT_EQ(folders.value()[0].filename(), "sub.xml");

  // A folder that does not exist is a failure, not an empty list.
  EXPECT_FALSE(FileSystem::listFiles(folder / "missing", "*.xml"));
}

TEST(FileSystem, ParentsRootsAndDrives) {
  EXPECT_EQ(FileSystem::parent("/home/user/music"), "/home/user");
  EXPECT_EQ(FileSystem::parent("/home/user/music/"), "/home/user");
  EXPECT_EQ(FileSystem::parent("/home"), "/");
  EXPECT_TRUE(FileSystem::isRoot("/"));
  EXPECT_FALSE(FileSystem::isRoot("/home"));
  EXPECT_FALSE(FileSystem::isRoot(""));
  EXPECT_EQ(FileSystem::root("/home/user"), "/");
  const auto drives = FileSystem::drives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives.front(), "/");
}

TEST(FileSystem, MoveWithoutReplacingAndUnusedPaths) {
  TempFolder folder;
  std::ofstream(folder / "a") << "a";
  std::ofstream(folder / "b") << "b";
  EXPECT_FALSE(FileSystem::moveWithoutReplacing(folder / "a", folder / "b"));
  std::ifstream keptB(folder / "b");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(keptB), {}), "b");
  // "b" is taken, so a number is appended; "c.log" is free and comes back as it is.
  EXPECT_EQ(FileSystem::unusedPath(folder / "b"), folder / "b-2");
  EXPECT_EQ(FileSystem::unusedPath(folder / "c", ".log"), folder / "c.log");
  ASSERT_TRUE(FileSystem::moveWithoutReplacing(folder / "a", folder / "c"));
  EXPECT_FALSE(FileSystem::exists(folder / "a"));
  EXPECT_TRUE(FileSystem::deleteFile(folder / "c"));
  EXPECT_TRUE(FileSystem::deleteFile(folder / "c"));  // already gone
}

}  // namespace
}  // namespace dojo::platform
