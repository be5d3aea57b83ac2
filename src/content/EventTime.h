// The end time of an event and its countdown. End times are written day/month/year, a space,
// then hours on a 24-hour clock and minutes ("31/12/2024 18:00", "01/01/2024 9:05"): two-digit
// day and month, four-digit year, one- or two-digit hours, two-digit minutes, read as UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dojo::content {

// Unix seconds of the end time; nothing for any other text or an impossible date.
std::optional<std::int64_t> parseEndTime(std::string_view text);

// Whole seconds from `nowUnix` to the end time (negative once it has passed); nothing when the
// text is not an end time.
std::optional<std::int64_t> secondsUntilEnd(std::string_view endTime, std::int64_t nowUnix);

// One tick of a countdown that shows `remaining` seconds: the text to show and the seconds left
// after the tick. At 0 or less it stays there and the text is `overText`.
struct CountdownTick {
  std::string text;
  std::int64_t remaining = 0;
  bool over = false;
};
CountdownTick countdownTick(std::int64_t remaining, const std::string& overText);

}  // namespace dojo::content
