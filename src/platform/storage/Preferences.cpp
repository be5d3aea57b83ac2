#include "platform/storage/Preferences.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/helpers/Clock.h"
#include "platform/helpers/Log.h"
#include "platform/storage/FileSystem.h"

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

// Values are stored with their SQLite storage class (REAL, INTEGER, TEXT); the untyped
// column keeps whichever class was bound, which is how a read knows the stored type.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

enum class Fault { None, Broken, Unavailable };

struct OpenError {
  Fault fault = Fault::None;
  std::string message;
};

// Whether a failed open says something about the file itself (move it aside) or only about
// this moment (busy, out of memory, I/O trouble: leave the file alone).
Fault classify(int code, bool fileExists) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a database, but not one of ours (a foreign "preferences" table)
      return Fault::Broken;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      return fileExists ? Fault::Broken : Fault::Unavailable;
    default:
      return Fault::Unavailable;
  }
}

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  int prepare(sqlite3* db, const char* sql) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  }
  sqlite3_stmt* get() const { return stmt_; }
  void finalize() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Resets and clears bindings when a use of a statement ends, however it ends.
class Use {
 public:
  explicit Use(const Statement& statement) : stmt_(statement.get()) {}
  ~Use() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_;
};

}  // namespace

struct Preferences::Impl {
  fs::path file;
  bool persistent = false;
  mutable std::mutex mutex;
  sqlite3* db = nullptr;
  Statement select;
  Statement upsert;
  Statement remove;

  ~Impl() { close(); }

  void close() {
    select.finalize();
    upsert.finalize();
    remove.finalize();
    if (db == nullptr) return;
    if (persistent) sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    db = nullptr;
  }

  OpenError fail(int code, bool fileExists) {
    OpenError error{classify(code, fileExists), db ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
    close();
    return error;
  }

  OpenError open(const std::string& name, bool onDisk) {
    const bool fileExists = onDisk && FileSystem::exists(name);
    int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, fileExists);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    if (onDisk) {
      // Reading the journal mode is the first real access: a file that is no database fails here.
      if ((rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)) != SQLITE_OK ||
          (rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc, fileExists);
      }
      std::string integrity = checkIntegrity();
      if (integrity != "ok") {
        close();
        // The report lists every damaged page; its start is enough for a log line.
        for (char& c : integrity) c = c == '\n' ? ' ' : c;
        if (integrity.size() > 160) integrity = integrity.substr(0, 160) + " ...";
        return {Fault::Broken, "integrity check: " + integrity};
      }
    }
    if ((rc = sqlite3_exec(db, schema, nullptr, nullptr, nullptr)) != SQLITE_OK ||
        (rc = select.prepare(db, "SELECT value FROM preferences WHERE key = ?1")) != SQLITE_OK ||
        (rc = upsert.prepare(db,
                             "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value")) != SQLITE_OK ||
        (rc = remove.prepare(db, "DELETE FROM preferences WHERE key = ?1")) != SQLITE_OK) {
      return fail(rc, fileExists);
    }
    persistent = onDisk;
    return {};
  }

  std::string checkIntegrity() const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(db);
    }
    std::string verdict;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "no verdict";
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return verdict;
  }

  // Renames the broken file (and its journal files) to one unused name; true when moved.
  bool moveAside(std::string& movedTo) {
    const std::string stamp = Clock::format(Clock::nowUtc(), "yyyyMMdd-HHmmss");
    const fs::path target = FileSystem::unusedPath(file.string() + ".broken-" + stamp);
    if (Status moved = FileSystem::moveWithoutReplacing(file, target); !moved) {
      log::error("Preferences: " + moved.error());
      return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
      const fs::path companion = file.string() + suffix;
      if (!FileSystem::exists(companion)) continue;
      // A journal belongs to the file it was written for; keep the pair together.
      if (!FileSystem::moveWithoutReplacing(companion, target.string() + suffix)) {
        (void)FileSystem::deleteFile(companion);
      }
    }
    movedTo = target.string();
    return true;
  }

  void openOrRecover() {
    OpenError error = open(file.string(), true);
    if (error.fault == Fault::Broken) {
      std::string movedTo;
      if (moveAside(movedTo)) {
        log::error("Preferences file " + file.string() + " is not usable (" + error.message + "); moved to " +
                   movedTo + ", starting with defaults");
        error = open(file.string(), true);
      } else {
        log::error("Preferences file " + file.string() + " is not usable (" + error.message +
                   ") and could not be moved aside; left as it is");
        error.fault = Fault::Unavailable;
      }
    }
    if (error.fault == Fault::None) return;
    log::error("Preferences cannot be stored in " + file.string() + " (" + error.message +
               "); they are kept in memory for this run");
    if (OpenError memory = open(":memory:", false); memory.fault != Fault::None) {
      log::error("Preferences: no in-memory store either (" + memory.message + ")");
    }
  }

  // Runs a statement to completion; logs and returns false on failure.
  bool run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    log::error("Preferences: cannot " + std::string(what) + " \"" + std::string(key) +
               "\": " + sqlite3_errmsg(db));
    return false;
  }

  template <class Bind>
  bool store(std::string_view key, Bind bind) {
    std::lock_guard lock(mutex);
    if (upsert.get() == nullptr) return false;
    Use use(upsert);
    sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bind(*use);
    return run(*use, "store", key);
  }

  // Calls `read` with the statement positioned on the key's row; nullopt when absent.
  template <class Read>
  auto fetch(std::string_view key, Read read) const -> std::optional<decltype(read(nullptr))> {
    std::lock_guard lock(mutex);
    if (select.get() == nullptr) return std::nullopt;
    Use use(select);
    sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(*use);
    if (rc == SQLITE_ROW) return read(*use);
    if (rc != SQLITE_DONE) {
      log::error("Preferences: cannot read \"" + std::string(key) + "\": " + sqlite3_errmsg(db));
    }
    return std::nullopt;
  }
};

Preferences::Preferences(const fs::path& file) : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->openOrRecover();
}

Preferences::~Preferences() = default;

bool Preferences::hasKey(std::string_view key) const {
  return impl_->fetch(key, [](sqlite3_stmt*) { return true; }).has_value();
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
  auto value = impl_->fetch(key, [](sqlite3_stmt* stmt) -> std::optional<float> {
    if (sqlite3_column_type(stmt, 0) != SQLITE_FLOAT) return std::nullopt;
    return static_cast<float>(sqlite3_column_double(stmt, 0));
  });
  return value && *value ? **value : defaultValue;
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
  auto value = impl_->fetch(key, [](sqlite3_stmt* stmt) -> std::optional<int> {
    if (sqlite3_column_type(stmt, 0) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 stored = sqlite3_column_int64(stmt, 0);
    // Only a file edited by hand holds more than an int; that is no value of ours.
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(stored);
  });
  return value && *value ? **value : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
  auto value = impl_->fetch(key, [](sqlite3_stmt* stmt) -> std::optional<std::string> {
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
  });
  return value && *value ? std::move(**value) : std::string(defaultValue);
}

bool Preferences::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite would store a NaN as NULL, which reads back as no float at all.
    log::warning("Preferences: refused to store NaN under \"" + std::string(key) + "\"");
    return false;
  }
  return impl_->store(key, [value](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 2, value); });
}

bool Preferences::setInt(std::string_view key, int value) {
  return impl_->store(key, [value](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 2, value); });
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  return impl_->store(key, [value](sqlite3_stmt* stmt) {
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool Preferences::deleteKey(std::string_view key) {
  std::lock_guard lock(impl_->mutex);
  if (impl_->remove.get() == nullptr) return false;
  Use use(impl_->remove);
  sqlite3_bind_text(*use, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  return impl_->run(*use, "delete", key);
}

bool Preferences::save() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->db == nullptr) return false;
  if (!impl_->persistent) return true;
  const int rc = sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  // Busy means another connection reads the log; the values are committed all the same.
  if (rc == SQLITE_OK || (rc & 0xff) == SQLITE_BUSY) return true;
  log::error("Preferences: cannot save " + impl_->file.string() + ": " + sqlite3_errmsg(impl_->db));
  return false;
}

bool Preferences::persistent() const { return impl_->persistent; }

const fs::path& Preferences::file() const { return impl_->file; }

std::string Preferences::integrityCheck() const {
  std::lock_guard lock(impl_->mutex);
  if (impl_->db == nullptr) return "not open";
  return impl_->checkIntegrity();
}

}  // namespace dojo::platform
