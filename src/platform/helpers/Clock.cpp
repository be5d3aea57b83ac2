/*
 * Reads the current time, splits Unix seconds into calendar fields and writes those fields as text
 * by a pattern. The "now" calls go through one function that prefers a frozen instant over the
 * system clock, so freezing affects them together. Conversions of a given instant and formatting
 * do not look at the frozen value.
 */
#include "platform/helpers/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace dojo::platform {
namespace {

// The frozen instant; `notFrozen` while the system clock is used.
constexpr std::int64_t notFrozen = INT64_MIN;
std::atomic<std::int64_t> frozenAt{notFrozen};

// The C fields count years from 1900 and months from 0: 124 and 0 become 2024 and 1.
DateTime fromTm(const std::tm& fields, std::int64_t seconds) {
  DateTime time;
  time.year = fields.tm_year + 1900;
  time.month = fields.tm_mon + 1;
  time.day = fields.tm_mday;
  time.hour = fields.tm_hour;
  time.minute = fields.tm_min;
  time.second = fields.tm_sec;
  time.unixSeconds = seconds;
  time.utcOffsetSeconds = static_cast<int>(fields.tm_gmtoff);
  return time;
}

// Pads with zeros but never cuts: 7 at width 2 gives 07, while 123 stays whole.
void appendNumber(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

std::int64_t Clock::nowUnixSeconds() {
  // Loaded once, so a freezeAt on another thread cannot slip between the test and the return.
  if (const std::int64_t frozen = frozenAt.load(); frozen != notFrozen) return frozen;
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

DateTime Clock::nowUtc() { return fromUnixTime(nowUnixSeconds()); }
DateTime Clock::nowLocal() { return toLocal(nowUnixSeconds()); }

DateTime Clock::fromUnixTime(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm fields{};
  // On failure the default date comes back, with unixSeconds 0 rather than the given value.
  if (gmtime_r(&t, &fields) == nullptr) return DateTime{};
  return fromTm(fields, seconds);
}

DateTime Clock::toLocal(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm fields{};
  // Falls back to UTC fields with offset 0.
  if (localtime_r(&t, &fields) == nullptr) return fromUnixTime(seconds);
  return fromTm(fields, seconds);
}

// Works run by run of equal letters: 3 February 2024, 15:07 with "MM-dd-yyyy_h-mm" gives
// 02-03-2024_3-07.
std::string Clock::format(const DateTime& time, std::string_view pattern) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char letter = pattern[i];
    std::size_t run = 1;
    while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
    // Runs longer than two count as two, so MMM is a padded number, not a name.
    const int width = run >= 2 ? 2 : 1;
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    switch (letter) {
      case 'y':
        // Four or more letters set the padding width; fewer give the last two digits, even for a
        // single y.
        if (run >= 4)
          appendNumber(out, time.year, static_cast<int>(run));
        else
          appendNumber(out, time.year % 100, 2);
        break;
      case 'M':
        appendNumber(out, time.month, width);
        break;
      case 'd':
        appendNumber(out, time.day, width);
        break;
      case 'H':
        appendNumber(out, time.hour, width);
        break;
      case 'h':
        appendNumber(out, hour12, width);
        break;
      case 'm':
        appendNumber(out, time.minute, width);
        break;
      case 's':
        appendNumber(out, time.second, width);
        break;
      case 't':
        out += time.hour < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P");
        break;
      default:
        // There is no quoting, so pattern letters inside literal words are replaced as well.
        out.append(run, letter);
        break;
    }
    i += run;
  }
  return out;
}

void Clock::freezeAt(std::optional<std::int64_t> unixSeconds) {
  // An empty optional stores the marker that nowUnixSeconds takes as not frozen.
  frozenAt.store(unixSeconds.value_or(notFrozen));
}

}  // namespace dojo::platform
