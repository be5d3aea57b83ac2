// The wall clock: the current time in UTC and in local time as calendar fields, conversion
// from Unix seconds, and date texts such as "MM-dd-yyyy_h-mm". Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dojo::platform {

struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;
  std::int64_t unixSeconds = 0;  // the instant, whatever the zone
  int utcOffsetSeconds = 0;      // 0 for UTC
};

class Clock {
 public:
  static std::int64_t nowUnixSeconds();
  static DateTime nowUtc();
  static DateTime nowLocal();

  static DateTime fromUnixTime(std::int64_t seconds);  // UTC
  static DateTime toLocal(std::int64_t seconds);       // in the process's time zone (TZ)

  // Pattern letters: yyyy, yy, MM, M, dd, d, HH, H (0..23), hh, h (1..12), mm, m, ss, s,
  // tt (AM/PM). Any other character is copied.
  static std::string format(const DateTime& time, std::string_view pattern);

  // Makes "now" a fixed instant (tests, reproducible headless runs); nullopt restores the
  // system clock.
  static void freezeAt(std::optional<std::int64_t> unixSeconds);
};

}  // namespace dojo::platform
