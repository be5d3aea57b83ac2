/*
 * Checks the conversion of Unix seconds to calendar fields, the format patterns, and local time
 * under a fixed zone. The last test changes the process's time zone and freezes the shared clock,
 * so it has to undo both before it ends.
 */
#include "platform/helpers/Clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

namespace dojo::platform {
namespace {

TEST(Clock, UnixTimeToCalendarFields) {
  const DateTime epoch = Clock::fromUnixTime(0);
  EXPECT_EQ(Clock::format(epoch, "yyyy-MM-dd HH:mm:ss"), "1970-01-01 00:00:00");
  const DateTime t = Clock::fromUnixTime(1700000000);
  EXPECT_EQ(t.year, 2023);
  EXPECT_EQ(t.month, 11);
  EXPECT_EQ(t.day, 14);
  EXPECT_EQ(t.hour, 22);
  EXPECT_EQ(t.minute, 13);
  EXPECT_EQ(t.second, 20);
  EXPECT_EQ(Clock::fromUnixTime(951782400).day, 29);  // 29 February 2000
}

TEST(Clock, FormatPatterns) {
  struct Case {
    std::int64_t seconds;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {1700000000, "MM-dd-yyyy_h-mm", "11-14-2023_10-13"},
      {1704067500, "MM-dd-yyyy_h-mm", "01-01-2024_12-05"},  // 00:05 is 12 on a 12-hour clock
      {1704067500, "M/d/yy H:m:s tt", "1/1/24 0:5:0 AM"},
      {1700000000, "hh:mm tt", "10:13 PM"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Clock::format(Clock::fromUnixTime(c.seconds), c.pattern), c.expected) << c.pattern;
  }
}

TEST(Clock, LocalTimeFollowsTheZoneAndFrozenNow) {
  const char* saved = getenv("TZ");
  // The value is copied because the setenv below may invalidate the pointer; afterwards the
  // pointer is only compared with null.
  const std::string previous = saved ? saved : "";
  // EST5 means five hours behind UTC with no summer time, so 22:13 UTC becomes 17:13. The C
  // library takes up the change with tzset.
  setenv("TZ", "EST5", 1);
  tzset();
  const DateTime local = Clock::toLocal(1700000000);
  EXPECT_EQ(local.hour, 17);
  EXPECT_EQ(local.utcOffsetSeconds, -5 * 3600);
  EXPECT_EQ(local.unixSeconds, 1700000000);
  Clock::freezeAt(1700000000);
  EXPECT_EQ(Clock::nowUtc().hour, 22);
  EXPECT_EQ(Clock::nowLocal().hour, 17);
  // An empty value lets the clock run again; otherwise later tests would see the frozen time.
  Clock::freezeAt(std::nullopt);
  EXPECT_GT(Clock::nowUnixSeconds(), 1700000000);
  if (saved)
    setenv("TZ", previous.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace dojo::platform
