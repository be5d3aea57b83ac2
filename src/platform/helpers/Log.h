// The engine's log: plain diagnostic lines to stderr and to a log file in the data folder.
// Tests capture the lines to assert on them. Safe to call from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace dojo::platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);
// As write, but the stderr echo is coloured by level (info green, warning yellow, error red)
// when stderr is a terminal; the file and the capture get the plain line.
void writeColoured(LogLevel level, std::string_view text);

// The log file rotates: before a line would take it past logFileMaxBytes it becomes
// "<file>.1" (the one before that "<file>.2"), and a new file starts; logFilesKept files in
// all are kept, the oldest dropped. Lines are never split between files.
inline constexpr std::uintmax_t logFileMaxBytes = std::uintmax_t{1} << 20;
inline constexpr int logFilesKept = 3;

// Also append every line to this file (created when missing; one already at its size is
// rotated at the first line). An empty path stops it.
void setFile(const std::filesystem::path& path);
// When off, nothing goes to stderr (the file and the capture still receive lines).
void setEcho(bool on);

// Capture for tests: while on, lines are kept in memory as well.
void startCapture();
void stopCapture();
std::vector<LogLine> captured();
bool capturedContains(std::string_view text);

}  // namespace log
}  // namespace dojo::platform
