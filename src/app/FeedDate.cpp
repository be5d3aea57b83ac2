/*
 * Turns Unix seconds into local calendar text cut to the minute, or "?" when the time cannot be
 * converted.
 */
#include "app/FeedDate.h"

#include <ctime>

namespace dojo::app {

std::string feedDateText(std::int64_t unixSeconds) {
  const std::time_t time = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return "?";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace dojo::app
