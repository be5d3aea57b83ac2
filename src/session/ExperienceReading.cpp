/*
 * Sorts a stored preference into three outcomes: absent or a plain int, another type that still
 * means one exact int (updatable, but with a problem text), and the rest, which may not be updated
 * and shows the nearest int or 0.
 */
#include "session/ExperienceReading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace dojo::session {
namespace {

using platform::PreferenceValue;

constexpr std::int64_t lowest = std::numeric_limits<int>::min();
constexpr std::int64_t highest = std::numeric_limits<int>::max();

int nearestInt(std::int64_t value) { return static_cast<int>(std::clamp(value, lowest, highest)); }

}  // namespace

ExperienceReading readExperience(const std::optional<PreferenceValue>& stored) {
  if (!stored) return {};
  const PreferenceValue& v = *stored;
  const std::string held = "holds " + v.describe() + ", not an integer of experience";
  switch (v.type) {
    case PreferenceValue::Type::Integer:
      if (v.integer >= lowest && v.integer <= highest) return {static_cast<int>(v.integer), true, ""};
      return {nearestInt(v.integer), false,
              "holds " + v.describe() + ", beyond the experience an int can hold"};
    case PreferenceValue::Type::Real:
      // Only a finite whole number within int's range counts as exact: 1000.0 passes, 1000.5 does
      // not.
      if (std::isfinite(v.real) && v.real == std::trunc(v.real) && v.real >= double(lowest) &&
          v.real <= double(highest)) {
        return {static_cast<int>(v.real), true, held};
      }
      if (!std::isfinite(v.real)) return {0, false, held};
      // The first clamp keeps the cast inside int64, since converting a larger double is
      // undefined. 1000.5 shows as 1000 and 1e12 as 2147483647.
      return {nearestInt(static_cast<std::int64_t>(std::clamp(v.real, -9e18, 9e18))), false, held};
    case PreferenceValue::Type::Text: {
      // Only the plain decimal digits of an int, as a program writing the number as text would.
      std::int64_t number = 0;
      const char* begin = v.bytes.data();
      const char* end = begin + v.bytes.size();
      const auto [stop, error] = std::from_chars(begin, end, number);
      // from_chars skips no spaces and takes no plus sign, and stop == end refuses trailing
      // characters: "-5" reads as -5, while " 5", "+5" and "5.0" give 0 and are not updatable.
      if (!v.bytes.empty() && error == std::errc() && stop == end && number >= lowest && number <= highest)
        return {static_cast<int>(number), true, held};
      return {0, false, held};
    }
    case PreferenceValue::Type::Blob:
    case PreferenceValue::Type::Null:
      break;
  }
  return {0, false, held};
}

}  // namespace dojo::session
