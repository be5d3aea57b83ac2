/*
 * Checks how Resources turns a name without extension into a file by searching several root
 * folders in order. The fixture fills two temporary roots with partly overlapping files, and the
 * tests ask for text, bytes, paths and listings through one shared instance. Names that leave the
 * roots, missing files and oversized text must come back as errors.
 */
#include "platform/storage/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Creates the parent folders first, since opening a stream does not create them and the write
// would fail silently.
void put(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    put(first / "LevelSets/abc.xml", "<EnemySet/>");
    put(first / "LevelSets/abc.png", "png");
    put(first / "Languages/en_Main.txt", "hello");
    // Same name as in the first root, so reading "shadowed" would mean the search order is wrong.
    put(second / "LevelSets/abc.xml", "shadowed");
    put(second / "LevelSets/def.json", "{}");
    put(second / "Songs/beat.ogg", "ogg");
    put(first / "secret.txt", "outside LevelSets");
  }
  TempFolder first;
  TempFolder second;
  // Declared after the folders because members are built in this order and it needs their paths.
  // It is also built before SetUp writes the files, so lookups must see files added later.
  Resources resources{{first.path(), second.path()}};
};

TEST_F(ResourcesTest, FindsResourcesWithoutExtensionFirstRootWinning) {
  EXPECT_EQ(resources.loadText("LevelSets/abc").value(), "<EnemySet/>");
  EXPECT_EQ(resources.loadText("LevelSets/def").value(), "{}");
  EXPECT_EQ(resources.loadText("Languages/en_Main").value(), "hello");
  EXPECT_EQ(resources.loadText("LevelSets/abc.xml").value(), "<EnemySet/>");
  // The extension list picks among files that share a name; here it selects the picture over the
  // XML.
  EXPECT_EQ(resources.resolve("LevelSets/abc", {".png"}).value(), first / "LevelSets/abc.png");
  EXPECT_EQ(resources.loadBytes("Songs/beat").value().size(), 3u);
  EXPECT_EQ(resources.candidates("LevelSets/abc"),
            (std::vector<fs::path>{first / "LevelSets/abc.png", first / "LevelSets/abc.xml",
                                   second / "LevelSets/abc.xml"}));
  // The three files called abc give one entry, without extension or root.
  EXPECT_EQ(resources.list("LevelSets"), (std::vector<std::string>{"LevelSets/abc", "LevelSets/def"}));
}

TEST_F(ResourcesTest, MissingOrEscapingPathsAreErrorsNotCrashes) {
  const auto missing = resources.loadText("LevelSets/nothing");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("LevelSets/nothing"), std::string::npos);
  for (const char* path :
       {"LevelSets/../secret", "../x", "/etc/passwd", "LevelSets//abc", "./secret", "", "a\\b"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(resources.resolve(path));
    EXPECT_TRUE(resources.candidates(path).empty());
  }
  // Eleven bytes with a NUL after "secret"; a C string function would see only the first six.
  EXPECT_FALSE(resources.resolve(std::string("secret\0.txt", 11)));
  EXPECT_FALSE(Resources({}).loadText("LevelSets/abc"));
}

// Scene and arena data, level sets and the catalogue are text resources: one cap for all.
TEST_F(ResourcesTest, TextAboveTheDataCapIsRefusedUnread) {
  put(first / "scenes/Battle.json", "");
  // Grows the file to 33,554,433 bytes, one over the limit, without writing that much text.
  fs::resize_file(first / "scenes/Battle.json", (std::uintmax_t{32} << 20) + 1);
  const auto huge = resources.loadText("scenes/Battle");
  ASSERT_FALSE(huge);
  EXPECT_NE(huge.error().find("Battle.json is larger than the limit of 32 MiB"), std::string::npos)
      << huge.error();
}

TEST(Resources, StandardRootsAreExistingFoldersWithTheSourceData) {
  const auto roots = Resources::standardRoots();
  for (const auto& root : roots) EXPECT_TRUE(fs::is_directory(root)) << root;
  const bool sourceListed =
      std::find(roots.begin(), roots.end(), fs::path(DOJO_SOURCE_DATA_DIR)) != roots.end();
  // The source folder is listed exactly when it exists, so the test also holds where it is absent.
  EXPECT_EQ(sourceListed, fs::is_directory(DOJO_SOURCE_DATA_DIR));
}

}  // namespace
}  // namespace dojo::platform
