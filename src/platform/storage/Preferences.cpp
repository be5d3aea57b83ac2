#include "platform/storage/Preferences.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "platform/helpers/Clock.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/WorkerThread.h"
#include "platform/storage/FileReason.h"
#include "platform/storage/FileSystem.h"

namespace dojo::platform {
namespace fs = std::filesystem;

namespace {

// Values are stored with their SQLite storage class (REAL, INTEGER, TEXT); the untyped
// column keeps whichever class was bound, which is how a read knows the stored type.
constexpr const char* schema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// The worker gives up one attempt soon and paces its retries itself, so that closing, which
// waits for it, is never held up longer than its own wait.
constexpr int writerBusyTimeoutMs = 100;
constexpr std::chrono::milliseconds firstRetryPause{20};
constexpr std::chrono::milliseconds longestRetryPause{1000};

enum class Fault {
  None,
  Broken,      // the file is no database of ours: move it aside
  Unavailable  // the file may be sound, this process cannot use it (permissions, locks, I/O)
};

struct OpenError {
  Fault fault = Fault::None;
  std::string message;
};

Fault classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a database, but not one of ours (a foreign "preferences" table)
      return Fault::Broken;
    default:
      return Fault::Unavailable;
  }
}

using Values = std::map<std::string, PreferenceValue, std::less<>>;

struct Write {
  std::string key;
  std::optional<PreferenceValue> value;  // none: delete the key
  std::uint64_t number = 0;              // counts from 1 in the order of the calls
};

class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  int prepare(sqlite3* db, const char* sql) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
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

PreferenceValue columnValue(sqlite3_stmt* stmt, int column) {
  PreferenceValue value;
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      value.type = PreferenceValue::Type::Integer;
      value.integer = sqlite3_column_int64(stmt, column);
      break;
    case SQLITE_FLOAT:
      value.type = PreferenceValue::Type::Real;
      value.real = sqlite3_column_double(stmt, column);
      break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const bool text = sqlite3_column_type(stmt, column) == SQLITE_TEXT;
      value.type = text ? PreferenceValue::Type::Text : PreferenceValue::Type::Blob;
      const void* data = text ? static_cast<const void*>(sqlite3_column_text(stmt, column))
                              : sqlite3_column_blob(stmt, column);
      const int size = sqlite3_column_bytes(stmt, column);
      if (data != nullptr && size > 0) value.bytes.assign(static_cast<const char*>(data), std::size_t(size));
      break;
    }
    default:
      break;
  }
  return value;
}

void bindValue(sqlite3_stmt* stmt, int index, const PreferenceValue& value) {
  switch (value.type) {
    case PreferenceValue::Type::Integer:
      sqlite3_bind_int64(stmt, index, value.integer);
      break;
    case PreferenceValue::Type::Real:
      sqlite3_bind_double(stmt, index, value.real);
      break;
    case PreferenceValue::Type::Text:
      sqlite3_bind_text(stmt, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                        SQLITE_TRANSIENT);
      break;
    case PreferenceValue::Type::Blob:
      sqlite3_bind_blob(stmt, index, value.bytes.data(), static_cast<int>(value.bytes.size()),
                        SQLITE_TRANSIENT);
      break;
    case PreferenceValue::Type::Null:
      sqlite3_bind_null(stmt, index);
      break;
  }
}

// A file name as an SQLite URI path: the characters a URI gives a meaning are escaped.
std::string uriOf(const fs::path& file, const char* query) {
  std::string uri = "file:";
  std::error_code ec;
  const fs::path absolute = fs::absolute(file, ec);
  for (const char c : (ec ? file : absolute).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char digits[] = "0123456789ABCDEF";
      uri += '%';
      uri += digits[static_cast<unsigned char>(c) >> 4];
      uri += digits[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?" + query;
}

bool writable(const fs::path& path) { return ::access(path.c_str(), W_OK) == 0; }

fs::path folderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A connection with the statements of one use, closed with them.
struct Connection {
  sqlite3* db = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { close(); }

  void close() {
    if (db != nullptr) sqlite3_close(db);
    db = nullptr;
  }
  std::string message(int code) const { return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code); }
  OpenError fail(int code) {
    OpenError error{classify(code), message(code)};
    close();
    return error;
  }

  // "ok" for a sound file, else the first problem found (or why the check could not run).
  std::string checkIntegrity() const {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(db);
    }
    std::string verdict;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "no verdict";
    } else {
      verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    return verdict;
  }

  // A failed check caused by this moment (busy, unreadable) says nothing about the file.
  OpenError checkedIntegrity() {
    std::string integrity = checkIntegrity();
    if (integrity == "ok") return {};
    const int code = sqlite3_errcode(db);
    const Fault fault = code == SQLITE_OK || code == SQLITE_ROW ? Fault::Broken : classify(code);
    close();
    // The report lists every damaged page; its start is enough for a log line.
    for (char& c : integrity) c = c == '\n' ? ' ' : c;
    if (integrity.size() > 160) integrity = integrity.substr(0, 160) + " ...";
    return {fault, "integrity check: " + integrity};
  }

  int execute(const char* sql) const { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // Every stored row; a file without our table holds none.
  int readAll(Values& values, bool tableMayBeMissing) const {
    if (tableMayBeMissing) {
      sqlite3_stmt* probe = nullptr;
      int rc =
          sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'preferences'",
                             -1, &probe, nullptr);
      if (rc != SQLITE_OK) return rc;
      rc = sqlite3_step(probe);
      sqlite3_finalize(probe);
      if (rc == SQLITE_DONE) return SQLITE_OK;
      if (rc != SQLITE_ROW) return rc;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, value FROM preferences", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      const int length = sqlite3_column_bytes(stmt, 0);
      values[std::string(key ? key : "", std::size_t(std::max(length, 0)))] = columnValue(stmt, 1);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }
};

}  // namespace

struct Preferences::Impl {
  fs::path file;
  std::chrono::milliseconds exitWait;
  std::string unsavedReason;
  Reason unsavedCause;  // the same, for the player's language

  // What the run sees: the values read at open with every write applied at once, and the
  // writes the file does not hold yet, oldest first. One lock, held briefly, never over SQLite.
  mutable std::mutex mutex;
  Values values;
  std::deque<Write> pending;
  std::uint64_t made = 0;    // writes made
  std::uint64_t stored = 0;  // writes in the file (in order, so all up to this number)
  bool persistent = false;
  bool stopping = false;
  bool hurry = false;
  std::string lastFailure;           // why the last attempt failed; empty after a success
  std::condition_variable wake;      // the worker: something to do
  std::condition_variable progress;  // flushes: an attempt ended
  WorkerThread worker;

  // The writer's connection: the worker's alone, but for the integrity check and the close.
  std::mutex dbMutex;
  Connection connection;
  Statement upsert;
  Statement remove;

  ~Impl() { (void)close(); }

  // --- opening -------------------------------------------------------------------------------

  OpenError openWritable() {
    Connection& c = connection;
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return c.fail(rc);
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);
    // SQLite falls back to reading a file it may not write; that is no file for our writes.
    if (sqlite3_db_readonly(c.db, "main") == 1) {
      c.close();
      return {Fault::Unavailable, "opened read-only"};
    }
    // Reading the journal mode is the first real access: a file that is no database fails here.
    if ((rc = c.execute("PRAGMA journal_mode=WAL")) != SQLITE_OK ||
        (rc = c.execute("PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
      return c.fail(rc);
    }
    if (OpenError integrity = c.checkedIntegrity(); integrity.fault != Fault::None) return integrity;
    Values read;
    if ((rc = c.execute(schema)) != SQLITE_OK || (rc = c.readAll(read, false)) != SQLITE_OK ||
        (rc = upsert.prepare(c.db,
                             "INSERT INTO preferences (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value")) != SQLITE_OK ||
        (rc = remove.prepare(c.db, "DELETE FROM preferences WHERE key = ?1")) != SQLITE_OK) {
      upsert.finalize();
      remove.finalize();
      return c.fail(rc);
    }
    // A file we may write can sit beside journal files we may not (left by another user): a
    // write would fail every time. Taking the write lock tells; a lock held elsewhere is busy,
    // not read-only, and is waited out by the worker.
    sqlite3_busy_timeout(c.db, 0);
    rc = c.execute("BEGIN IMMEDIATE");
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_PERM) {
      upsert.finalize();
      remove.finalize();
      OpenError error{Fault::Unavailable, c.message(rc)};
      c.close();
      return error;
    }
    if (rc == SQLITE_OK) c.execute("ROLLBACK");
    sqlite3_busy_timeout(c.db, writerBusyTimeoutMs);
    values = std::move(read);
    return {};
  }

  // Reads a file this process may not write, making no file beside it: the write-ahead log's
  // companions would be made with the file's own read-only permissions and keep a later,
  // writable run from writing. The file is read as it stands (our close folds the log into
  // it); only when a log is left over is it read through the log.
  OpenError readOnly() {
    OpenError error;
    std::error_code ec;
    const bool logLeft = fs::file_size(file.string() + "-wal", ec) > 0 && !ec;
    const std::array<const char*, 2> queries =
        logLeft ? std::array{"mode=ro", "immutable=1"} : std::array{"immutable=1", "mode=ro"};
    for (const char* query : queries) {
      Connection c;
      const std::string uri = uriOf(file, query);
      int rc = sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      if (rc != SQLITE_OK) {
        error = c.fail(rc);
        continue;
      }
      sqlite3_extended_result_codes(c.db, 1);
      sqlite3_busy_timeout(c.db, 2000);
      if (OpenError integrity = c.checkedIntegrity(); integrity.fault != Fault::None) {
        error = integrity;
        if (error.fault == Fault::Broken) return error;
        continue;
      }
      Values read;
      if ((rc = c.readAll(read, true)) != SQLITE_OK) {
        error = c.fail(rc);
        if (error.fault == Fault::Broken) return error;
        continue;
      }
      values = std::move(read);
      return {};
    }
    return error;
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

  // Why a file this process cannot write is not written, in the player's words.
  Error readOnlyReason() const {
    if (!writable(file)) return {file.string() + " is read-only", fileReason("reason_file_read_only", file)};
    if (!writable(folderOf(file)))
      return {"the folder " + folderOf(file).string() + " is read-only",
              fileReason("reason_folder_read_only", folderOf(file))};
    return {file.string() + " cannot be written", fileReason("reason_file_unwritable", file)};
  }

  Error missingReason(const OpenError& error) const {
    const fs::path folder = folderOf(file);
    if (!FileSystem::isDirectory(folder))
      return {"the folder " + folder.string() + " does not exist",
              fileReason("reason_folder_missing", folder)};
    if (!writable(folder))
      return {"the folder " + folder.string() + " is read-only",
              fileReason("reason_folder_read_only", folder)};
    return {file.string() + " cannot be made (" + error.message + ")",
            fileReason("reason_file_unwritable", file)};
  }

  void unsaved(Error why) {
    unsavedReason = std::move(why.message);
    unsavedCause = std::move(why.reason);
  }

  void inMemory(Error why) {
    values.clear();
    unsaved(std::move(why));
    log::error("Preferences cannot be stored: " + unsavedReason + "; they are kept in memory for this run");
  }

  void recoverBroken(const std::string& message) {
    std::string movedTo;
    if (!moveAside(movedTo)) {
      log::error("Preferences file " + file.string() + " is not usable (" + message +
                 ") and could not be moved aside; left as it is");
      inMemory({file.string() + " is not usable and cannot be moved aside",
                fileReason("reason_file_not_usable", file)});
      return;
    }
    log::error("Preferences file " + file.string() + " is not usable (" + message + "); moved to " + movedTo +
               ", starting with defaults");
    if (OpenError fresh = openWritable(); fresh.fault != Fault::None) {
      inMemory({file.string() + " cannot be made again (" + fresh.message + ")",
                fileReason("reason_file_unwritable", file)});
      return;
    }
    persistent = true;
  }

  void open() {
    const bool existed = FileSystem::exists(file);
    if (existed && !FileSystem::isFile(file)) {
      // A folder or device in its place is no database either.
      recoverBroken("not a regular file");
      if (persistent) worker.start([this] { writeBehind(); });
      return;
    }
    const OpenError writableError = openWritable();
    if (writableError.fault == Fault::None) {
      persistent = true;
    } else if (writableError.fault == Fault::Broken) {
      recoverBroken(writableError.message);
    } else if (!existed) {
      inMemory(missingReason(writableError));
    } else if (const OpenError readError = readOnly(); readError.fault == Fault::None) {
      unsaved(readOnlyReason());
      log::error("Preferences: progress will not be saved: " + unsavedReason + " (" + writableError.message +
                 "); its " + plural(values.size(), "value is", "values are") +
                 " read and it is left as it is");
    } else if (readError.fault == Fault::Broken) {
      recoverBroken(readError.message);
    } else {
      inMemory({file.string() + " cannot be read (" + readError.message + ")",
                fileReason("reason_file_unreadable", file)});
    }
    if (persistent) worker.start([this] { writeBehind(); });
  }

  // --- writing -------------------------------------------------------------------------------

  bool change(std::string_view key, std::optional<PreferenceValue> value) {
    std::lock_guard lock(mutex);
    if (value) {
      values.insert_or_assign(std::string(key), *value);
    } else if (auto it = values.find(key); it != values.end()) {
      values.erase(it);
    }
    if (!persistent) return true;
    pending.push_back({std::string(key), std::move(value), ++made});
    wake.notify_one();
    return true;
  }

  // One transaction for the whole batch: the file has all of it or none. Empty on success.
  std::string apply(const std::vector<Write>& batch) {
    std::lock_guard lock(dbMutex);
    sqlite3* db = connection.db;
    if (db == nullptr) return "the file is closed";
    if (connection.execute("BEGIN IMMEDIATE") != SQLITE_OK) return sqlite3_errmsg(db);
    for (const Write& write : batch) {
      Use use(write.value ? upsert : remove);
      sqlite3_bind_text(*use, 1, write.key.data(), static_cast<int>(write.key.size()), SQLITE_TRANSIENT);
      if (write.value) bindValue(*use, 2, *write.value);
      if (sqlite3_step(*use) != SQLITE_DONE) {
        std::string failure = std::string(sqlite3_errmsg(db)) + " (storing \"" + write.key + "\")";
        connection.execute("ROLLBACK");
        return failure;
      }
    }
    if (connection.execute("COMMIT") != SQLITE_OK) {
      std::string failure = sqlite3_errmsg(db);
      connection.execute("ROLLBACK");
      return failure;
    }
    return {};
  }

  static std::chrono::milliseconds pauseAfter(int failures) {
    std::chrono::milliseconds pause = firstRetryPause;
    for (int i = 1; i < failures && pause < longestRetryPause; ++i) pause *= 2;
    return std::min(pause, longestRetryPause);
  }

  // The worker: applies the pending writes in order, in batches, until told to stop.
  void writeBehind() {
    std::unique_lock lock(mutex);
    int failures = 0;
    std::chrono::steady_clock::time_point retryAt;
    for (;;) {
      wake.wait(lock, [&] { return stopping || !pending.empty(); });
      if (stopping) return;
      if (failures > 0 && !hurry) {
        wake.wait_until(lock, retryAt, [&] { return stopping || hurry; });
        if (stopping) return;
      }
      hurry = false;
      const std::vector<Write> batch(pending.begin(), pending.end());
      lock.unlock();
      const std::string failure = apply(batch);
      lock.lock();
      if (failure.empty()) {
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(batch.size()));
        stored = batch.back().number;
        if (failures > 0) {
          log::info("Preferences: the pending changes are stored in " + file.string() + " after " +
                    plural(std::size_t(failures) + 1, "attempt", "attempts"));
        }
        failures = 0;
        lastFailure.clear();
      } else {
        if (failures == 0) {
          log::warning("Preferences: " + plural(batch.size(), "change", "changes") + " cannot be stored in " +
                       file.string() + " yet (" + failure + "); kept and retried");
        }
        ++failures;
        lastFailure = failure;
        retryAt = std::chrono::steady_clock::now() + pauseAfter(failures);
      }
      progress.notify_all();
    }
  }

  Status flush(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    if (!persistent) return Error{"progress will not be saved: " + unsavedReason, unsavedCause};
    const std::uint64_t target = made;
    if (stored >= target) return {};
    hurry = true;
    wake.notify_all();
    if (progress.wait_for(lock, wait, [&] { return stored >= target; })) return {};
    return Error{plural(std::size_t(made - stored), "change is", "changes are") + " not stored in " +
                 file.string() +
                 " yet: " + (lastFailure.empty() ? "the worker is still writing" : lastFailure)};
  }

  void checkpoint() {
    std::lock_guard lock(dbMutex);
    if (connection.db == nullptr) return;
    const int rc =
        sqlite3_wal_checkpoint_v2(connection.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Busy means another connection reads or writes the log; the values are committed all the same.
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
      log::error("Preferences: cannot fold the log into " + file.string() + ": " +
                 sqlite3_errmsg(connection.db));
    }
  }

  Status close() {
    {
      std::lock_guard lock(mutex);
      if (!persistent) return Error{"progress will not be saved: " + unsavedReason, unsavedCause};
    }
    Status flushed = flush(exitWait);
    {
      std::lock_guard lock(mutex);
      stopping = true;
      wake.notify_all();
    }
    worker.join();
    std::deque<Write> lost;
    {
      std::lock_guard lock(mutex);
      lost.swap(pending);
      persistent = false;
      if (unsavedReason.empty())
        unsaved({file.string() + " is closed", fileReason("reason_file_closed", file)});
    }
    if (!lost.empty()) {
      std::string keys;
      for (const Write& write : lost) {
        if (keys.find("\"" + write.key + "\"") == std::string::npos)
          keys += (keys.empty() ? "\"" : ", \"") + write.key + "\"";
      }
      log::error("Preferences: " + plural(lost.size(), "change", "changes") + " could not be stored in " +
                 file.string() + " (" + flushed.error() + ") and are lost: " + keys);
    }
    checkpoint();
    std::lock_guard lock(dbMutex);
    upsert.finalize();
    remove.finalize();
    connection.close();
    return flushed;
  }

  template <class Read>
  auto read(std::string_view key, Read readValue) const
      -> std::optional<decltype(readValue(PreferenceValue{}))> {
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return readValue(it->second);
  }
};

Preferences::Preferences(const fs::path& file, std::chrono::milliseconds exitWait)
    : impl_(std::make_unique<Impl>()) {
  impl_->file = file;
  impl_->exitWait = exitWait;
  impl_->open();
}

Preferences::~Preferences() = default;

bool Preferences::hasKey(std::string_view key) const {
  return impl_->read(key, [](const PreferenceValue&) { return true; }).has_value();
}

std::optional<PreferenceValue> Preferences::getValue(std::string_view key) const {
  return impl_->read(key, [](const PreferenceValue& value) { return value; });
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
  auto value = impl_->read(key, [](const PreferenceValue& stored) -> std::optional<float> {
    if (stored.type != PreferenceValue::Type::Real) return std::nullopt;
    return static_cast<float>(stored.real);
  });
  return value && *value ? **value : defaultValue;
}

int Preferences::getInt(std::string_view key, int defaultValue) const {
  auto value = impl_->read(key, [](const PreferenceValue& stored) -> std::optional<int> {
    if (stored.type != PreferenceValue::Type::Integer) return std::nullopt;
    // Only a file edited by hand holds more than an int; that is no value of ours.
    if (stored.integer < std::numeric_limits<int>::min() || stored.integer > std::numeric_limits<int>::max())
      return std::nullopt;
    return static_cast<int>(stored.integer);
  });
  return value && *value ? **value : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
  auto value = impl_->read(key, [](const PreferenceValue& stored) -> std::optional<std::string> {
    if (stored.type != PreferenceValue::Type::Text) return std::nullopt;
    return stored.bytes;
  });
  return value && *value ? std::move(**value) : std::string(defaultValue);
}

bool Preferences::setFloat(std::string_view key, float value) {
  if (std::isnan(value)) {
    // SQLite would store a NaN as NULL, which reads back as no float at all.
    log::warning("Preferences: refused to store NaN under \"" + std::string(key) + "\"");
    return false;
  }
  return impl_->change(key, PreferenceValue{.type = PreferenceValue::Type::Real, .real = value});
}

bool Preferences::setInt(std::string_view key, int value) {
  return impl_->change(key, PreferenceValue{.type = PreferenceValue::Type::Integer, .integer = value});
}

bool Preferences::setString(std::string_view key, std::string_view value) {
  return impl_->change(key,
                       PreferenceValue{.type = PreferenceValue::Type::Text, .bytes = std::string(value)});
}

bool Preferences::deleteKey(std::string_view key) { return impl_->change(key, std::nullopt); }

void Preferences::requestFlush() {
  std::lock_guard lock(impl_->mutex);
  impl_->hurry = true;
  impl_->wake.notify_all();
}

Status Preferences::flush(std::chrono::milliseconds wait) { return impl_->flush(wait); }

bool Preferences::save() {
  if (!persistent()) return false;
  Status flushed = impl_->flush(impl_->exitWait);
  if (!flushed) log::error("Preferences: " + flushed.error());
  impl_->checkpoint();
  return flushed.ok();
}

Status Preferences::close() { return impl_->close(); }

bool Preferences::persistent() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->persistent;
}

const std::string& Preferences::unsavedReason() const { return impl_->unsavedReason; }
const Reason& Preferences::unsavedCause() const { return impl_->unsavedCause; }

const fs::path& Preferences::file() const { return impl_->file; }

std::string Preferences::integrityCheck() const {
  std::lock_guard lock(impl_->dbMutex);
  if (impl_->connection.db == nullptr) return "not open";
  return impl_->connection.checkIntegrity();
}

}  // namespace dojo::platform
