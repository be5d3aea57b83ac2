// The stored key-value preferences: typed values (float, int, string) in one SQLite file.
// Every set is committed at once, so a crash loses nothing that a set reported as done; a file
// that cannot be used is moved aside and the game starts with defaults. Main thread (the
// operations lock, so another thread does no harm, but nothing orders them).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace dojo::platform {

class Preferences {
 public:
  // Opens or creates the file. A file that cannot be opened, is not a database, fails the
  // integrity check or does not hold preferences is logged and renamed to
  // "<name>.broken-<UTC time>" (never replacing a file); a fresh file takes its place. When
  // no file can be used at all (a locked or unwritable folder) the values live in memory
  // for this run and `persistent()` is false.
  explicit Preferences(const std::filesystem::path& file);
  ~Preferences();  // checkpoints the write-ahead log into the file and closes it
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  bool hasKey(std::string_view key) const;
  // A key that is absent or holds another type gives the default.
  float getFloat(std::string_view key, float defaultValue = 0.0f) const;
  int getInt(std::string_view key, int defaultValue = 0) const;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

  // Each returns false (and logs) when the value could not be stored; a NaN is refused.
  bool setFloat(std::string_view key, float value);
  bool setInt(std::string_view key, int value);
  bool setString(std::string_view key, std::string_view value);
  bool deleteKey(std::string_view key);

  // Values are durable once set; this folds the write-ahead log back into the file.
  bool save();

  bool persistent() const;
  const std::filesystem::path& file() const;
  // "ok" for a sound file, else the first problem found.
  std::string integrityCheck() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace dojo::platform
