/*
 * Keeps the experience in the preferences, with getExp and addExp both going through read(), which
 * interprets the stored value and logs an odd one. addExp writes only over an updatable reading
 * and requests a flush only once the write was accepted.
 */
#include "session/ExperienceStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"

namespace dojo::session {

ExperienceReading ExperienceStore::read() const {
  ExperienceReading reading = readExperience(preferences_.getValue(preferenceKey));
  // Reads can be frequent, so a warning is repeated only when its text differs from the last one
  // logged.
  if (!reading.problem.empty() && reading.problem != loggedProblem_) {
    loggedProblem_ = reading.problem;
    platform::log::warning(
        "Experience: \"" + std::string(preferenceKey) + "\" " + reading.problem +
        (reading.updatable ? "; read as " + std::to_string(reading.value) + ", and a reward is added to that"
                           : "; it is kept as it is, and no reward is added to it"));
  }
  return reading;
}

bool ExperienceStore::addExp(int delta) {
  const ExperienceReading reading = read();
  if (!reading.updatable) {
    platform::log::error("Experience: the reward of " + std::to_string(delta) + " is not stored: \"" +
                         std::string(preferenceKey) + "\" " + reading.problem + ", which is kept");
    return false;
  }
  // Added in 64 bits because an int sum could overflow: 2147483000 + 1000 is stored as 2147483647.
  const std::int64_t sum = std::int64_t{reading.value} + delta;
  const auto value = static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (!preferences_.setInt(preferenceKey, value)) {
    platform::log::error("Could not store the experience " + std::to_string(value));
    return false;
  }
  preferences_.requestFlush();
  return true;
}

int ExperienceStore::getExp() const { return read().value; }

void ExperienceStore::reportStat(StatKind, int) {}

}  // namespace dojo::session
