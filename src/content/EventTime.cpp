/*
 * Turns a written end time into Unix seconds and a count of remaining seconds into countdown text.
 * The parser walks the text once with one position that its helpers move forward, and checks
 * ranges only after the whole shape has matched. No clock is read here: the current time is passed
 * in.
 */
#include "content/EventTime.h"

#include <cctype>

namespace dojo::content {

namespace {

// Days from 1970-01-01 to the date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February count as the end of the year before, so a leap day is the last day of its
  // year and needs no case of its own.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 1970-01-01 gets here as era 4 with doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `at`.
std::optional<int> digits(std::string_view text, std::size_t& at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i, ++at) {
    // The cast matters: isdigit is undefined for negative char values.
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  return value;
}

bool literal(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

}  // namespace

std::optional<std::int64_t> parseEndTime(std::string_view text) {
  std::size_t at = 0;
  const auto day = digits(text, at, 2);
  if (!day || !literal(text, at, '/')) return std::nullopt;
  const auto month = digits(text, at, 2);
  if (!month || !literal(text, at, '/')) return std::nullopt;
  const auto year = digits(text, at, 4);
  if (!year || !literal(text, at, ' ')) return std::nullopt;
  // One or two digits of hours.
  const std::size_t hourStart = at;
  auto hour = digits(text, at, 1);
  if (!hour) return std::nullopt;
  // A second digit sends the position back to read both: "18:00" gives 18, "9:05" keeps 9.
  if (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    at = hourStart;
    hour = digits(text, at, 2);
  }
  if (!literal(text, at, ':')) return std::nullopt;
  const auto minute = digits(text, at, 2);
  if (!minute || at != text.size()) return std::nullopt;
  // The month is checked before daysIn, which uses it as a table index.
  if (*month < 1 || *month > 12 || *day < 1 || *day > daysIn(*year, *month) || *hour > 23 || *minute > 59)
    return std::nullopt;
  return daysFromCivil(*year, static_cast<unsigned>(*month), static_cast<unsigned>(*day)) * 86400 +
         std::int64_t{*hour} * 3600 + std::int64_t{*minute} * 60;
}

CountdownTick countdownTick(std::int64_t remaining, const std::string& overText) {
  if (remaining <= 0) return {overText, remaining, true};
  // The text shows the time after this tick: 86401 gives "1d 0h 0m 0s", 86400 gives "23h 59m 59s".
  const std::int64_t s = remaining - 1;
  const std::int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60,
                     seconds = s % 60;
  std::string text;
  if (remaining > 86400) text += std::to_string(days) + "d ";
  if (hours > 0 || days > 0) text += std::to_string(hours) + "h ";
  text += std::to_string(minutes) + "m " + std::to_string(seconds) + "s";
  return {text, s, false};
}

std::optional<std::int64_t> secondsUntilEnd(std::string_view endTime, std::int64_t nowUnix) {
  const std::optional<std::int64_t> end = parseEndTime(endTime);
  if (!end) return std::nullopt;
  return *end - nowUnix;
}

}  // namespace dojo::content
