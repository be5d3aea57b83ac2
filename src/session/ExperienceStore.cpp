#include "session/ExperienceStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/helpers/Log.h"
#include "platform/storage/Preferences.h"

namespace dojo::session {

bool ExperienceStore::addExp(int delta) {
  const std::int64_t sum = std::int64_t{getExp()} + delta;
  const auto value = static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (preferences_.setInt(preferenceKey, value)) return true;
  platform::log::error("Could not store the experience " + std::to_string(value));
  return false;
}

int ExperienceStore::getExp() const { return preferences_.getInt(preferenceKey, 0); }

void ExperienceStore::reportStat(StatKind, int) {}

}  // namespace dojo::session
