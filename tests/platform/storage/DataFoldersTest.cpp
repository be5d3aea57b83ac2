/*
 * Tests where the game keeps its data and cache folders and that these can be created. Resolving
 * works on an override and a lookup function for environment variables, so the table can supply
 * its own environment without touching that of the process.
 */
#include "platform/storage/DataFolders.h"

#include <gtest/gtest.h>

#include <map>

#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;

TEST(DataFolders, ResolvesOverrideEnvironmentAndXdgFolders) {
  using Env = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    std::string overrideDir;
    Env env;
    fs::path gameData;
    fs::path persistentData;
  };
  // The rows go from weakest to strongest source: home, then the XDG folders, then DOJO_DATA_DIR,
  // then the override. The first two end in the game's own folder name, the last two in "data" and
  // "cache". The last row has no HOME, which an override makes unnecessary.
  const Case cases[] = {
      {"defaults below home",
       "",
       {{"HOME", "/home/p"}},
       "/home/p/.local/share/downbeat-dojo",
       "/home/p/.cache/downbeat-dojo"},
      {"xdg folders",
       "",
       {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CACHE_HOME", "/x/cache"}},
       "/x/data/downbeat-dojo",
       "/x/cache/downbeat-dojo"},
      {"relative or empty xdg is ignored",
       "",
       {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "rel"}, {"XDG_CACHE_HOME", ""}},
       "/home/p/.local/share/downbeat-dojo",
       "/home/p/.cache/downbeat-dojo"},
      {"environment override",
       "",
       {{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/x"}, {"DOJO_DATA_DIR", "/srv/dojo"}},
       "/srv/dojo/data",
       "/srv/dojo/cache"},
      {"option beats environment",
       "/opt/run",
       {{"DOJO_DATA_DIR", "/srv/dojo"}},
       "/opt/run/data",
       "/opt/run/cache"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folders =
        DataFolders::resolve(c.overrideDir, [&](const char* name) -> std::optional<std::string> {
          auto it = c.env.find(name);
          return it == c.env.end() ? std::nullopt : std::optional(it->second);
        });
    EXPECT_EQ(folders.gameData, c.gameData);
    EXPECT_EQ(folders.persistentData, c.persistentData);
  }
  // A relative override is anchored at the current folder, so the result stays absolute.
  const auto relative = DataFolders::resolve("here", [](const char*) { return std::nullopt; });
  EXPECT_TRUE(relative.gameData.is_absolute());
  EXPECT_EQ(relative.gameData, fs::current_path() / "here" / "data");
}

TEST(DataFolders, CreatesMissingFolders) {
  test::TempFolder temp;
  // Neither "nested" nor "dir" exists yet, so create() has to make the parents too.
  const auto folders = DataFolders::resolve((temp / "nested" / "dir").string());
  ASSERT_TRUE(folders.create());
  EXPECT_TRUE(fs::is_directory(folders.gameData));
  EXPECT_TRUE(fs::is_directory(folders.persistentData));
  EXPECT_EQ(folders.preferencesFile().parent_path(), folders.gameData);
  EXPECT_TRUE(folders.create());  // existing folders are fine
}

}  // namespace
}  // namespace dojo::platform
