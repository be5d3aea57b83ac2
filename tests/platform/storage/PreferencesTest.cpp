/*
 * Runs Preferences against real database files and checks that typed values survive closing, a
 * killed process, damaged files, missing permissions and a lock held by another process. Most
 * tests write through one instance, let its scope end so that it closes, and read through a new
 * one, which shows what reached the disk rather than what was in memory. Failures are observed
 * through returned statuses and the captured log, whose capture has to start before the instance
 * is opened. The clock and the log are shared by the whole process, so tests that change them set
 * them back.
 */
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
#include "support/PreferencesFaults.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

namespace dojo::platform {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using namespace std::chrono_literals;

// Finds files that were moved aside by the ".broken-" in their names. Companion files such as a
// moved "-wal" match too, and the order is that of the directory, so callers must not rely on the
// first entry being the database.
std::vector<fs::path> brokenFiles(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".broken-") != std::string::npos) found.push_back(entry.path());
  }
  return found;
}

// Reads the raw bytes without newline translation, so two results can be compared exactly. A file
// that cannot be opened gives an empty string, the same as an empty file.
std::string fileContent(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Preferences, ValuesKeepTheirStoredTypeAcrossReopen) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  // The explicit length keeps the NUL inside the value; without it the string would end after "a".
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
  // The first instance closed at the end of its scope, so what is read from here on comes from the
  // file.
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
  // Each key is read through all three getters. Only the one matching the stored type may return
  // the value and the others must give their fallback: "SoundVolume" reads as 0.1 as a float, but
  // as -7 and "none" otherwise, with no conversion.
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
    // Deleting a key that was never set succeeds, so callers need not check for it first.
    EXPECT_TRUE(prefs.deleteKey("neverThere"));
    EXPECT_FALSE(prefs.hasKey("currentDirectory"));
  }
  // Shows that the deletion itself was stored, not just hidden in the first instance.
  Preferences reopened(file);
  EXPECT_FALSE(reopened.hasKey("currentDirectory"));
}

TEST(Preferences, KeysAndValuesAreDataNotSql) {
  TempFolder folder;
  Preferences prefs(folder / "preferences.db");
  // Used both as key and as value: the quote would end an SQL literal and the rest would drop the
  // table if either were pasted into a statement.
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
  // A refused write must not clear the key either: the read below has to give 0.5, not the
  // default.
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
    // The instance is still open here, so the log file must exist, and save() must have emptied
    // it. file_size throws if the file is absent.
    EXPECT_EQ(fs::file_size(file.string() + "-wal"), 0u);
  }
  const fs::path wal = file.string() + "-wal";
  // After closing, the log may be gone or left empty; both mean that no value is waiting in it.
  EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
  EXPECT_EQ(Preferences(file).getInt("k49"), 49);
}

// The child sets values, flushes them and acknowledges each one through a pipe; the parent
// kills it in the middle and checks that everything acknowledged is there.
TEST(Preferences, WriterKilledBySigkillLosesNoCommittedValue) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  // The counter is spread over 17 keys, so each key is overwritten many times before the kill and
  // an old value would show up as too small.
  constexpr int keys = 17;
  int ack[2];
  ASSERT_EQ(pipe(ack), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ack[0]);
    log::setEcho(false);
    // Opened after the fork, so the connection belongs to the child alone; the parent opens the
    // file only once the child is dead.
    Preferences prefs(file);
    for (int i = 0;; ++i) {
      if (!prefs.setInt("counter", i) ||
          !prefs.setString("key" + std::to_string(i % keys), std::to_string(i)) ||
          !prefs.flush(std::chrono::seconds(10))) {
        // _exit leaves without running destructors or the test framework's own shutdown in the
        // child. Code 3 means a value could not be stored, code 4 that an acknowledgement could
        // not be sent.
        _exit(3);
      }
      // Sent only after flush() succeeded, so a number in the pipe is a promise that this value is
      // on disk. A write this small is atomic on a pipe, so the parent never gets half a number.
      if (write(ack[1], &i, sizeof i) != sizeof i) _exit(4);
    }
  }
  // The parent must give up its own write end, or its reads would never see the end of the pipe
  // once the child is dead.
  close(ack[1]);
  int last = -1;
  int value = 0;
  while (last < 400 && read(ack[0], &value, sizeof value) == sizeof value) last = value;
  kill(child, SIGKILL);
  while (read(ack[0], &value, sizeof value) == sizeof value) last = value;  // acks sent before the kill
  close(ack[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that ended through _exit was not killed by the signal, and its code 3 or 4 then
  // appears in the message.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
  ASSERT_GE(last, 400);

  log::startCapture();
  Preferences prefs(file);
  log::stopCapture();
  // Opening after the kill must be routine: nothing logged and no file moved aside.
  EXPECT_TRUE(log::captured().empty());
  EXPECT_TRUE(brokenFiles(folder.path()).empty());
  EXPECT_EQ(prefs.integrityCheck(), "ok");
  // At least, not equal: the child may have stored a further value and been killed before
  // acknowledging it.
  EXPECT_GE(prefs.getInt("counter", -1), last);
  for (int k = 0; k < keys; ++k) {
    // The largest acknowledged number that went to key k. With last = 400 and k = 5, (400 - 5) %
    // 17 = 4, so the result is 396, and 396 % 17 is indeed 5. Adding keys before the second
    // remainder keeps it from going negative.
    const int lastAckedForKey = last - ((last - k) % keys + keys) % keys;
    const int stored = std::stoi(prefs.getString("key" + std::to_string(k), "-1"));
    // Number i is only written to key i % 17, so another remainder means a value under the wrong
    // key. A missing key reads as -1 and fails here as well.
    EXPECT_EQ(stored % keys, k);
    EXPECT_GE(stored, lastAckedForKey) << "key" << k;
  }
}

// One way of making the preferences path unusable. make is a plain function pointer, so its
// lambdas cannot capture and get the path as their argument.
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
       // Looks irregular but is the same in each run: i = 1 gives 7919 % 251 = 138, and the
       // pattern repeats after 251 bytes.
       for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919) % 251);
       writeText(file, noise);
     }},
    {"truncated database",
     [](const fs::path& file) {
       {
         // The inner scope closes the database before the file is cut. 400 values of 200
         // characters make it about 80,000 bytes or more, so half of it still holds many pages.
         Preferences prefs(file);
         for (int i = 0; i < 400; ++i) (void)prefs.setString("k" + std::to_string(i), std::string(200, 'x'));
       }
       // The extra 100 bytes make the cut fall inside a page instead of on a page boundary.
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
       // The first 4096 bytes stay intact, so the file still starts like a database and the damage
       // only shows further in.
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
    // Has to be read before Preferences opens the path, since opening moves the file away.
    const std::string before = wasFolder ? "" : fileContent(file);

    log::startCapture();
    {
      Preferences prefs(file);
      EXPECT_TRUE(prefs.persistent());
      // The two damaged databases did contain "k1", so this shows that nothing is carried over
      // from an unusable file.
      EXPECT_FALSE(prefs.hasKey("k1"));
      EXPECT_EQ(prefs.getInt("QualityLevel", 1), 1);
      EXPECT_TRUE(prefs.setInt("QualityLevel", 2));
    }
    log::stopCapture();
    EXPECT_TRUE(log::capturedContains("is not usable"));

    const auto moved = brokenFiles(folder.path());
    ASSERT_FALSE(moved.empty());
    // Picks the main file among those moved aside, skipping "-wal" and "-shm" companions. The size
    // check comes first because size() - 4 would wrap round on a shorter name and substr would
    // throw.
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
    // The path holds a fresh database again, and the value set after the move is in it.
    EXPECT_EQ(Preferences(file).getInt("QualityLevel"), 2);
  }
}

TEST(Preferences, MovingAsideNeverReplacesAnEarlierBrokenFile) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  // The name of a moved file carries the time in UTC, and this second gives 20231114-221320.
  // Freezing it makes the name predictable, so the test can occupy it beforehand.
  Clock::freezeAt(1700000000);
  const fs::path taken = folder / "preferences.db.broken-20231114-221320";
  writeText(taken, "an earlier broken file");
  writeText(file, "a second broken file");
  log::startCapture();
  { Preferences prefs(file); }
  log::stopCapture();
  // The frozen time is shared state and would otherwise reach the tests that run next.
  Clock::freezeAt(std::nullopt);
  EXPECT_EQ(fileContent(taken), "an earlier broken file");
  // With the first name taken, the second file gets "-2" after the same timestamp.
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
  // The missing parent folder must not be created as a side effect of opening.
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

// A sound file this process may not write (or not even read) is never moved aside nor changed:
// its values are read where it can be read, the run keeps its changes in memory and says why.
TEST(Preferences, AFileThatCannotBeWrittenIsReadAndLeftAsItIs) {
  // The rights given to the file and its folder before reopening, and what must follow. reason is
  // only searched for within the longer text, while cause must equal the key exactly.
  struct Case {
    const char* name;
    fs::perms file;
    fs::perms folder;
    bool readable;
    const char* reason;
    const char* cause;  // the same for the interface
  };
  constexpr fs::perms rw = fs::perms::owner_read | fs::perms::owner_write;
  constexpr fs::perms r = fs::perms::owner_read;
  constexpr fs::perms folderRw = fs::perms::owner_all;
  // Without write permission no file can be created or renamed in the folder; execute stays, since
  // the file inside could not be reached without it.
  constexpr fs::perms folderR = fs::perms::owner_read | fs::perms::owner_exec;
  const Case cases[] = {
      {"read-only file", r, folderRw, true, "preferences.db is read-only", "reason_file_read_only"},
      {"read-only folder", rw, folderR, true, "is read-only", "reason_folder_read_only"},
      {"read-only file and folder", r, folderR, true, "preferences.db is read-only", "reason_file_read_only"},
      {"unreadable file", fs::perms::none, folderRw, false, "cannot be read", "reason_file_unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Permission bits do not hold back root, so the body goes through the helper for unprivileged
    // runs.
    DOJO_EXPECT_UNPRIVILEGED([&c] {
      TempFolder folder;
      const fs::path file = folder / "preferences.db";
      {
        Preferences prefs(file);
        ASSERT_TRUE(prefs.setInt("PLAYER_EXP", 1234));
        ASSERT_TRUE(prefs.setString("Language", "fr"));
      }
      const std::string before = fileContent(file);
      fs::permissions(file, c.file);
      fs::permissions(folder.path(), c.folder);

      log::startCapture();
      {
        Preferences prefs(file);
        EXPECT_FALSE(prefs.persistent());
        // When both file and folder are read-only, the reason names the file.
        EXPECT_NE(prefs.unsavedReason().find(c.reason), std::string::npos) << prefs.unsavedReason();
        EXPECT_EQ(prefs.unsavedCause().key, c.cause);
        // An unreadable file gives the getters' own defaults, 0 and an empty string.
        EXPECT_EQ(prefs.getInt("PLAYER_EXP"), c.readable ? 1234 : 0);
        EXPECT_EQ(prefs.getString("Language"), c.readable ? "fr" : "");
        // Setting still succeeds although nothing can be stored: the value counts for this run,
        // and the file is compared byte for byte below.
        EXPECT_TRUE(prefs.setInt("PLAYER_EXP", 1300));
        EXPECT_EQ(prefs.getInt("PLAYER_EXP"), 1300);
      }
      log::stopCapture();
      EXPECT_TRUE(log::capturedContains(c.readable ? "progress will not be saved" : "kept in memory"));
      EXPECT_FALSE(log::capturedContains("moved to"));

      // Rights must be back before the content is compared, as an unreadable file would come back
      // as an empty string.
      fs::permissions(folder.path(), folderRw);
      fs::permissions(file, rw);
      EXPECT_TRUE(brokenFiles(folder.path()).empty());
      EXPECT_EQ(fileContent(file), before);
      // Once writable again, the file takes writes: the read-only run left nothing in the way.
      {
        Preferences writable(file);
        EXPECT_EQ(writable.getInt("PLAYER_EXP"), 1234);
        EXPECT_TRUE(writable.setInt("PLAYER_EXP", 1400));
        EXPECT_TRUE(writable.flush(5s)) << writable.flush(0ms).error();
      }
      EXPECT_EQ(Preferences(file).getInt("PLAYER_EXP"), 1400);
    });
  }
}

// Another program holds the database's write lock: writes return at once and read back, stay
// pending in their order while it lasts, and all reach the file once it ends.
TEST(Preferences, WritesWaitOutALockHeldByAnotherProcessInOrder) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  {
    Preferences prefs(file);
    ASSERT_TRUE(prefs.setInt("PLAYER_EXP", 10));
    ASSERT_TRUE(prefs.setString("Gone", "soon"));
  }
  // Taken after the first instance has closed, so the starting values are in the file and only the
  // second instance meets the lock.
  test::DatabaseLockHolder lock(file);
  ASSERT_TRUE(lock.locked());

  log::startCapture();
  {
    Preferences prefs(file);
    ASSERT_TRUE(prefs.persistent()) << prefs.unsavedReason();
    EXPECT_EQ(prefs.getInt("PLAYER_EXP"), 10);
    // Six changes follow, and repeated ones to a key are counted separately. "Back" is set,
    // deleted and set again, so replaying them out of order could leave it absent or at "one".
    EXPECT_TRUE(prefs.setInt("PLAYER_EXP", 20));
    EXPECT_TRUE(prefs.setInt("PLAYER_EXP", 30));
    EXPECT_TRUE(prefs.deleteKey("Gone"));
    EXPECT_TRUE(prefs.setString("Back", "one"));
    EXPECT_TRUE(prefs.deleteKey("Back"));
    EXPECT_TRUE(prefs.setString("Back", "two"));
    EXPECT_EQ(prefs.getInt("PLAYER_EXP"), 30);
    EXPECT_FALSE(prefs.hasKey("Gone"));
    EXPECT_EQ(prefs.getString("Back"), "two");

    // Gives up after 300 ms and reports what is still waiting; the changes stay queued for the
    // flush after the release.
    const Status whileLocked = prefs.flush(300ms);
    EXPECT_FALSE(whileLocked);
    EXPECT_NE(whileLocked.error().find("6 changes are not stored"), std::string::npos) << whileLocked.error();
    EXPECT_NE(whileLocked.error().find("locked"), std::string::npos) << whileLocked.error();
    lock.release();
    const Status afterwards = prefs.flush(10s);
    EXPECT_TRUE(afterwards) << afterwards.error();
  }
  log::stopCapture();
  EXPECT_TRUE(log::capturedContains("kept and retried"));
  Preferences reopened(file);
  EXPECT_EQ(reopened.getInt("PLAYER_EXP"), 30);
  EXPECT_FALSE(reopened.hasKey("Gone"));
  EXPECT_EQ(reopened.getString("Back"), "two");
  EXPECT_EQ(reopened.integrityCheck(), "ok");
}

// The lock outlasts the run: closing gives up after its wait and names each change it lost;
// the file keeps what it held.
TEST(Preferences, ALockHeldPastTheCloseIsLoggedWithTheChangesLost) {
  TempFolder folder;
  // The temporary instance is destroyed at the end of the statement, so the file is closed before
  // the lock is taken.
  const fs::path file = folder / "preferences.db";
  { ASSERT_TRUE(Preferences(file).setInt("PLAYER_EXP", 10)); }
  test::DatabaseLockHolder lock(file);
  ASSERT_TRUE(lock.locked());
  log::startCapture();
  {
    // The second argument bounds how long closing waits for the lock, which keeps the test short.
    Preferences prefs(file, 200ms);
    EXPECT_TRUE(prefs.setInt("PLAYER_EXP", 99));
    EXPECT_TRUE(prefs.setString("local_Level 1", "rows"));
    // Closed explicitly because a destructor could not return the status; the destructor then runs
    // on an instance that is already closed.
    const Status closed = prefs.close();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(prefs.persistent());
  }
  log::stopCapture();
  lock.release();
  EXPECT_TRUE(log::capturedContains("2 changes could not be stored"));
  // Lost keys are named in the order in which they were changed.
  EXPECT_TRUE(log::capturedContains("are lost: \"PLAYER_EXP\", \"local_Level 1\""));
  Preferences reopened(file);
  EXPECT_EQ(reopened.getInt("PLAYER_EXP"), 10);
  EXPECT_EQ(reopened.integrityCheck(), "ok");
}

TEST(Preferences, GetValueGivesTheStoredTypeOfValuesWrittenByOthers) {
  TempFolder folder;
  const fs::path file = folder / "preferences.db";
  using Type = PreferenceValue::Type;
  // Each row pairs an SQL literal, written straight into the file, with the value getValue must
  // report. The quotes decide the type: '1000' is text, while 1000.0 is a real.
  const std::vector<std::pair<std::string, PreferenceValue>> cases{
      {"'1000'", {.type = Type::Text, .bytes = "1000"}},
      {"1000.0", {.type = Type::Real, .real = 1000.0}},
      {"5000000000", {.type = Type::Integer, .integer = 5000000000}},
      {"x'0102'", {.type = Type::Blob, .bytes = "\x01\x02"}},
      {"NULL", {.type = Type::Null}},
  };
  for (const auto& [literal, expected] : cases) {
    SCOPED_TRACE(literal);
    ASSERT_TRUE(test::storeRawPreference(file, "PLAYER_EXP", literal));
    Preferences prefs(file);
    EXPECT_EQ(prefs.getValue("PLAYER_EXP"), std::optional<PreferenceValue>(expected));
    // None of these counts as an int: 5000000000 is an integer but lies above 2147483647, and the
    // real 1000.0 is not converted although it is whole.
    EXPECT_EQ(prefs.getInt("PLAYER_EXP", -1), -1);
  }
  // An absent key gives no value at all, unlike a stored NULL, which gives a value of type Null.
  EXPECT_FALSE(Preferences(file).getValue("absent"));
}

}  // namespace
}  // namespace dojo::platform
