#include "platform/helpers/Log.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>

namespace dojo::platform::log {
namespace {

struct State {
  std::mutex mutex;
  std::ofstream file;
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

void emit(LogLevel level, std::string_view text, bool coloured) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo) {
    static const bool terminal = ::isatty(STDERR_FILENO) == 1;
    if (coloured && terminal) {
      std::fprintf(stderr, "%s%s%.*s\033[0m\n", colour(level), prefix(level), static_cast<int>(text.size()),
                   text.data());
    } else {
      std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
  }
  if (s.file.is_open()) {
    s.file << prefix(level) << text << '\n';
    s.file.flush();
  }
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
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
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
