// Ways to spoil a preferences file from outside the game, as another program would: a value of
// a type the game does not write, and a second process holding the database locked.
#pragma once

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace dojo::platform::test {

// Stores `key` as the SQL literal `sqlValue` ("'1000'", "1000.0", "5000000000") with SQLite
// itself; true when it was stored.
inline bool storeRawPreference(const std::filesystem::path& file, std::string_view key,
                               std::string_view sqlValue) {
  sqlite3* db = nullptr;
  bool done = sqlite3_open(file.c_str(), &db) == SQLITE_OK;
  const std::string sql =
      "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) "
      "WITHOUT ROWID; INSERT OR REPLACE INTO preferences VALUES ('" +
      std::string(key) + "', " + std::string(sqlValue) + ")";
  done = done && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

// The stored value as an SQL literal (SQLite's quote(): '1000', 1000.0, 5000000000), or "absent".
inline std::string rawPreference(const std::filesystem::path& file, std::string_view key) {
  sqlite3* db = nullptr;
  std::string literal = "absent";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT quote(value) FROM preferences WHERE key = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW)
        literal = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return literal;
}

// A second process that holds the database's write lock (BEGIN EXCLUSIVE) from construction
// until release() or destruction. Construct it before any thread of the test starts: it forks.
class DatabaseLockHolder {
 public:
  explicit DatabaseLockHolder(const std::filesystem::path& file) {
    int toParent[2];
    int toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      sqlite3* db = nullptr;
      char answer = 'n';
      if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
          sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        answer = 'y';
      }
      if (write(toParent[1], &answer, 1) != 1) _exit(3);
      char release = 0;
      (void)!read(toChild[0], &release, 1);  // a byte, or the end when the parent dies
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      _exit(answer == 'y' ? 0 : 4);
    }
    close(toParent[1]);
    close(toChild[0]);
    release_ = toChild[1];
    char answer = 'n';
    locked_ = child_ > 0 && read(toParent[0], &answer, 1) == 1 && answer == 'y';
    close(toParent[0]);
  }
  ~DatabaseLockHolder() { release(); }
  DatabaseLockHolder(const DatabaseLockHolder&) = delete;
  DatabaseLockHolder& operator=(const DatabaseLockHolder&) = delete;

  bool locked() const { return locked_; }
  void release() {
    if (child_ <= 0) return;
    const char go = 'r';
    (void)!write(release_, &go, 1);
    close(release_);
    waitpid(child_, nullptr, 0);
    child_ = -1;
    locked_ = false;
  }

 private:
  pid_t child_ = -1;
  int release_ = -1;
  bool locked_ = false;
};

}  // namespace dojo::platform::test
