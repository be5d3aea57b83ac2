#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/helpers/Clock.h"
#include "platform/helpers/Log.h"
#include "support/TempFolder.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::vector<fs::path> brokenFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

std::string fileContent(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Preferences, ValuesKeepTheirStoredTypeAcrossReopen) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  const std::string withNul("a\0b", 3);
  {
    Preferences prefs(file);
    ASSERT_TRUE(prefs.persistent());
    EXPECT_TRUE(prefs.setFloat("SoundVolume", 0.1f));
    EXPECT_TRUE(prefs.setInt("PLAYER_EXP", 2147483647));
    EXPECT_TRUE(prefs.setString("TutorialCompleted", "true"));
    EXPECT_TRUE(prefs.setString("weird", withNul));
    // A key changes type when set with another one.
    EXPECT_TRUE(prefs.setInt("InputDelay", 5));
    EXPECT_TRUE(prefs.setFloat("InputDelay", 12.5f));
  }
  Preferences prefs(file);
  struct Case {
    const char* key;
    float asFloat;
    int asInt;
    std::string asString;
  };
  const Case cases[] = {
      {"SoundVolume", 0.1f, -7, "none"},        {"PLAYER_EXP", -1.0f, 2147483647, "none"},
      {"TutorialCompleted", -1.0f, -7, "true"}, {"weird", -1.0f, -7, withNul},
      {"InputDelay", 12.5f, -7, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(prefs.hasKey(c.key));
    EXPECT_EQ(prefs.getFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(prefs.getInt(c.key, -7), c.asInt);
    EXPECT_EQ(prefs.getString(c.key, "none"), c.asString);
  }
}

TEST(Preferences, AbsentAndDeletedKeysGiveDefaults) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  {
    Preferences prefs(file);
    EXPECT_FALSE(prefs.hasKey("MusicVolume"));
    EXPECT_EQ(prefs.getFloat("MusicVolume", 0.75f), 0.75f);
    EXPECT_EQ(prefs.getInt("QualityLevel", 1), 1);
    EXPECT_EQ(prefs.getString("currentDirectory"), "");
    ASSERT_TRUE(prefs.setString("currentDirectory", "/music"));
    EXPECT_TRUE(prefs.deleteKey("currentDirectory"));
    EXPECT_TRUE(prefs.deleteKey("neverThere"));
    EXPECT_FALSE(prefs.hasKey("currentDirectory"));
  }
  Preferences reopened(file);
  EXPECT_FALSE(reopened.hasKey("currentDirectory"));
}

TEST(Preferences, KeysAndValuesAreDataNotSql) {
  TempFolder folder;
  Preferences prefs(folder / "preferences.db");
  const std::string hostile = "x'); DROP TABLE preferences; --";
  ASSERT_TRUE(prefs.setString(hostile, hostile));
  ASSERT_TRUE(prefs.setInt("other", 3));
  EXPECT_EQ(prefs.getString(hostile), hostile);
  EXPECT_EQ(prefs.getInt("other"), 3);
  EXPECT_EQ(prefs.integrityCheck(), "ok");
}

TEST(Preferences, NaNIsRefusedAndLeavesTheOldValue) {
  TempFolder folder;
  Preferences prefs(folder / "preferences.db");
  ASSERT_TRUE(prefs.setFloat("SoundVolume", 0.5f));
  EXPECT_FALSE(prefs.setFloat("SoundVolume", std::nanf("")));
  EXPECT_EQ(prefs.getFloat("SoundVolume"), 0.5f);
}

TEST(Preferences, CloseFoldsTheLogIntoTheFile) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  {
    Preferences prefs(file);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(prefs.setInt("k" + std::to_string(i), i));
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
  }
  const fs::path wal = file.string() + "-wal";
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
  EXPECT_EQ(Preferences(file).getInt("k49"), 49);
}

// The child commits values and acknowledges each one through a pipe; the parent kills it in
// the middle and checks that everything acknowledged is there.
TEST(Preferences, WriterKilledBySigkillLosesNoCommittedValue) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  constexpr int keys = 17;
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ack[0]);
    log::setEcho(false);
    Preferences prefs(file);
    for (int i = 0;; ++i) {
      if (!prefs.setInt("counter", i) ||
          !prefs.setString("key" + std::to_string(i % keys), std::to_string(i))) {
        _exit(3);
      }
      if (write(ack[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  close(ack[1]);
  int last = -1;
  int value = 0;
  while (last < 400 && read(ack[0], &value, sizeof value) == sizeof value) last = value;
  kill(child, SIGKILL);
  while (read(ack[0], &value, sizeof value) == sizeof value) last = value;  // acks sent before the kill
  close(ack[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
  ASSERT_GE(last, 400);

  log::startCapture();
  Preferences prefs(file);
  log::stopCapture();
  EXPECT_TRUE(log::captured().empty());
  EXPECT_TRUE(brokenFiles(folder.path()).empty());
  EXPECT_EQ(prefs.integrityCheck(), "ok");
  EXPECT_GE(prefs.getInt("counter", -1), last);
  for (int k = 0; k < keys; ++k) {
    const int lastAckedForKey = last - ((last - k) % keys + keys) % keys;
    const int stored = std::stoi(prefs.getString("key" + std::to_string(k), "-1"));
    EXPECT_EQ(stored % keys, k);
    EXPECT_GE(stored, lastAckedForKey) << "key" << k;
  }
}

struct BrokenCase {
  const char* name;
  void (*make)(const fs::path& file);
};

void writeText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

const BrokenCase brokenCases[] = {
    {"plain text",
     [](const fs::path& file) { writeText(file, "SoundVolume=0.5\nthis is not a database\n"); }},
    {"binary noise",
     [](const fs::path& file) {
       std::string noise(8192, '\0');
       for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) % 251);
       writeText(file, noise);
     }},
    {"truncated database",
     [](const fs::path& file) {
       {
         Preferences prefs(file);
         for (int i = 0; i < 400; ++i) (void)prefs.setString("k" + std::to_string(i), std::string(200, 'x'));
       }
       fs::resize_file(file, fs::file_size(file) / 2 + 100);
     }},
    {"foreign database",
     [](const fs::path& file) {
       // The header of a real database whose pages were overwritten.
       {
         Preferences prefs(file);
         for (int i = 0; i < 400; ++i) (void)prefs.setString("k" + std::to_string(i), std::string(200, 'x'));
       }
       std::string content = fileContent(file);
       for (std::size_t i = 4096; i < content.size(); i += 3) content[i] = static_cast<char>(0xA5);
       writeText(file, content);
     }},
    {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
};

TEST(Preferences, UnusableFileIsMovedAsideAndDefaultsAreUsed) {
  for (const BrokenCase& c : brokenCases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const fs::path file = folder / "preferences.db";
    c.make(file);
    const bool wasFolder = fs::is_directory(file);
    const std::string before = wasFolder ? "" : fileContent(file);

    log::startCapture();
    {
      Preferences prefs(file);
      EXPECT_TRUE(prefs.persistent());
      EXPECT_FALSE(prefs.hasKey("k1"));
      EXPECT_EQ(prefs.getInt("QualityLevel", 1), 1);
      EXPECT_TRUE(prefs.setInt("QualityLevel", 2));
    }
    log::stopCapture();
    EXPECT_TRUE(log::capturedContains("is not usable"));

    const auto moved = brokenFiles(folder.path());
    ASSERT_FALSE(moved.empty());
    const auto original = std::find_if(moved.begin(), moved.end(), [](const fs::path& p) {
      const std::string name = p.filename().string();
      return name.size() < 4 ||
             (name.substr(name.size() - 4) != "-wal" && name.substr(name.size() - 4) != "-shm");
    });
    ASSERT_NE(original, moved.end());
    if (wasFolder) {
      EXPECT_TRUE(fs::is_directory(*original));
    } else {
      EXPECT_EQ(fileContent(*original), before) << "the broken file must be kept as it was";
    }
    EXPECT_EQ(Preferences(file).getInt("QualityLevel"), 2);
  }
}

TEST(Preferences, MovingAsideNeverReplacesAnEarlierBrokenFile) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  Clock::freezeAt(1700000000);
  const fs::path taken = folder / "preferences.db.broken-20231114-221320";
  writeText(taken, "an earlier broken file");
  writeText(file, "a second broken file");
  log::startCapture();
  { Preferences prefs(file); }
  log::stopCapture();
  Clock::freezeAt(std::nullopt);
  EXPECT_EQ(fileContent(taken), "an earlier broken file");
  EXPECT_EQ(fileContent(folder / "preferences.db.broken-20231114-221320-2"), "a second broken file");
}

TEST(Preferences, UnwritableLocationKeepsValuesInMemory) {
  TempFolder folder;
  const fs::path file = folder / "missing" / "preferences.db";
  log::startCapture();
  Preferences prefs(file);
  log::stopCapture();
  EXPECT_FALSE(prefs.persistent());
  EXPECT_TRUE(log::capturedContains("kept in memory"));
  EXPECT_TRUE(prefs.setString("resolution", "1280 x 720"));
  EXPECT_EQ(prefs.getString("resolution"), "1280 x 720");
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

}  // namespace
}  // namespace dojo::platform
