// The player's experience points, kept in the stored preferences under "PLAYER_EXP" for the
// whole run of the game (the first store stays across scene changes; a later one removes
// itself), and the statistics hook the fight reports to. Main thread.
#pragma once

#include <string_view>

#include "platform/objects/SingletonComponent.h"
#include "session/StatKind.h"

namespace dojo::platform {
class Preferences;
}

namespace dojo::session {

class ExperienceStore : public platform::PersistentSingleton<ExperienceStore> {
 public:
  static constexpr std::string_view preferenceKey = "PLAYER_EXP";

  // The preferences must outlive the store.
  explicit ExperienceStore(platform::Preferences& preferences) : preferences_(preferences) {}

  // Stores the current value + delta, held within int's range. False (logged) when the
  // preferences refused the value.
  bool addExp(int delta);
  // 0 while nothing is stored.
  int getExp() const;

  // Statistics have no receiver in this game; the fight reports them so one can be added here.
  void reportStat(StatKind kind, int count);

 private:
  platform::Preferences& preferences_;
};

}  // namespace dojo::session
