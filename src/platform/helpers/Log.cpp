/*
 * Sends each line to up to three places: stderr, a size-limited file and a list in memory. The
 * public writers all end in emit, which holds the mutex of the one shared State while it writes,
 * so lines from several threads do not mix. The setup and capture functions take the same mutex,
 * while the helpers that receive a State& expect it to be held already. It is not recursive, so
 * nothing called under it may log.
 */
#include "platform/helpers/Log.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>

namespace dojo::platform::log {
namespace {

namespace fs = std::filesystem;

struct State {
  std::mutex mutex;
  std::ofstream file;
  fs::path path;
  std::uintmax_t fileBytes = 0;  // what the open file holds
  bool echo = true;
  bool capturing = false;
  std::vector<LogLine> lines;
};

State& state() {
  static State s;
  return s;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    case LogLevel::Info:
      break;
  }
  return "";
}

const char* colour(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "\033[33m";
    case LogLevel::Error:
      return "\033[31m";
    case LogLevel::Info:
      break;
  }
  return "\033[32m";
}

fs::path olderFile(const fs::path& path, int age) {
  return fs::path(path.string() + "." + std::to_string(age));
}

void openFile(State& s) {
  s.file.open(s.path, std::ios::app | std::ios::binary);
  std::error_code ec;
  // Appending keeps what the file already holds, so the count starts from the size on disk, or
  // from 0 when that cannot be read.
  const std::uintmax_t size = fs::file_size(s.path, ec);
  s.fileBytes = ec ? 0 : size;
}

// "downbeat.log" becomes "downbeat.log.1", that one ".2", and so on; the oldest is dropped.
void rotate(State& s) {
  s.file.close();
  std::error_code ec;
  // Oldest first, so that no rename overwrites a file still to be moved: with three files kept,
  // ".2" is removed, ".1" becomes ".2", then the live file becomes ".1". Errors are ignored
  // because the older files may not exist yet.
  fs::remove(olderFile(s.path, logFilesKept - 1), ec);
  for (int age = logFilesKept - 2; age >= 1; --age)
    fs::rename(olderFile(s.path, age), olderFile(s.path, age + 1), ec);
  fs::rename(s.path, olderFile(s.path, 1), ec);
  // Should the rename fail the file starts over, so that it still stays within its size.
  s.file.open(s.path, std::ios::trunc | std::ios::binary);
  s.fileBytes = 0;
}

void writeToFile(State& s, LogLevel level, std::string_view text) {
  std::string line = std::string(prefix(level)).append(text);
  // A line longer than a whole file is cut to fit one.
  if (line.size() + 1 > logFileMaxBytes) line.resize(logFileMaxBytes - 1);
  line += '\n';
  // The newline counts too. With the limit at 1048576 bytes, a file of 1048570 still takes a line
  // of 6 bytes but rotates before one of 7. An empty file is not rotated, which would only push
  // out an older one.
  if (s.fileBytes > 0 && s.fileBytes + line.size() > logFileMaxBytes) rotate(s);
  // If rotate could not reopen the file, the line is dropped here, and emit skips the file until
  // setFile opens one.
  if (!s.file.is_open()) return;
  s.file << line;
  s.file.flush();
  s.fileBytes += line.size();
}

void emit(LogLevel level, std::string_view text, bool coloured) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    // Asked once, at the first echoed line, and kept for the rest of the run.
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (coloured && terminal) {
      std::fprintf(stderr, "%s%s%.*s\033[0m\n", colour(level), prefix(level), static_cast<int>(text.size()),
                   text.data());
    } else {
      std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
  }
  if (s.file.is_open()) writeToFile(s, level, text);
  if (s.capturing) s.lines.push_back({level, std::string(text)});
}

}  // namespace

void write(LogLevel level, std::string_view text) { emit(level, text, false); }
void writeColoured(LogLevel level, std::string_view text) { emit(level, text, true); }

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

void setFile(const std::filesystem::path& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // A stream that is already open refuses a second open, so the old file must be closed first.
  if (s.file.is_open()) s.file.close();
  s.path = path;
  if (!path.empty()) openFile(s);
}

void setEcho(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}

void startCapture() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.capturing = true;
  // Cleared at the start and not at the stop, so the lines can still be read after stopCapture.
  s.lines.clear();
}

void stopCapture() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.capturing = false;
}

std::vector<LogLine> captured() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  return s.lines;
}

bool capturedContains(std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& line : s.lines) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace dojo::platform::log
