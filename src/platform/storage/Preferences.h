// The stored key-value preferences: typed values (float, int, string) in one SQLite file.
// The values are read once when the file is opened and kept in memory, so reads never wait on
// the file; writes change them at once and go to the file behind the frame's back, on a worker
// thread, in the order they were made. A write the file refuses for the moment (another program
// holds it locked, the disk is busy) stays pending and is retried; the worker is hurried at the
// end of a level, and closing waits for it a while, then logs what could not be stored.
// A healthy file that can only be read (it or its folder is read-only) is read and left as it
// is; only a file SQLite cannot read as our database is moved aside. Whenever the run's changes
// cannot reach the file, `persistent()` is false and `unsavedReason()` says why.
// Any thread; reads and writes from several threads are each atomic, in no particular order.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/helpers/Result.h"
#include "platform/storage/PreferenceValue.h"

namespace dojo::platform {

class Preferences {
 public:
  // Opens or creates the file. A file that is not a database, fails the integrity check or
  // holds a foreign "preferences" table is logged and renamed to "<name>.broken-<UTC time>"
  // (never replacing a file); a fresh file takes its place. A file that can only be read is
  // read; when no file can be used at all the values live in memory for this run. Closing waits
  // up to `exitWait` for pending writes.
  explicit Preferences(const std::filesystem::path& file,
                       std::chrono::milliseconds exitWait = defaultExitWait);
  ~Preferences();  // close()
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  static constexpr std::chrono::milliseconds defaultExitWait{3000};

  bool hasKey(std::string_view key) const;
  // A key that is absent or holds another type gives the default.
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;
  // The value as stored, whatever its type; nullopt when the key is absent.
  std::optional<PreferenceValue> getValue(std::string_view key) const;

  // Each changes the value at once (the next read sees it) and queues it for the file; false
  // (and logged) only for a value that is refused: a NaN, which SQLite would store as NULL.
  bool setFloat(std::string_view key, float value);
  bool setInt(std::string_view key, int value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);

  // Asks the worker to try the pending writes now, without its pause between attempts; returns
  // at once.
  void requestFlush();
  // Waits at most `wait` for every write made so far to be in the file. The error says how
  // many are not and why (they stay pending); it is unsavedReason() when nothing is stored.
  Status flush(std::chrono::milliseconds wait);
  // flush(exitWait), then folds the write-ahead log back into the file.
  bool save();
  // Waits up to exitWait for the pending writes, logs each key whose change is lost, folds the
  // log into the file and closes it. Later writes only change the values in memory.
  Status close();

  bool persistent() const;
  // Empty while the changes reach the file; else why they do not, for the player to read.
  const std::string& unsavedReason() const;
  // The same reason as the interface shows it in the player's language.
  const Reason& unsavedCause() const;
  const std::filesystem::path& file() const;
  // "ok" for a sound file, else the first problem found; "not open" without a writable file.
  std::string integrityCheck() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
