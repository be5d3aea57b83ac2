// The player's experience points, kept in the stored preferences under "PLAYER_EXP" for the
// whole run of the game (the first store stays across scene changes; a later one removes
// itself), and the statistics hook the fight reports to. A stored value of another type is
// read as session/ExperienceReading says, logged once, and never overwritten by a guess.
// Main thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/objects/SingletonComponent.h"
#include "session/ExperienceReading.h"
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

  // Stores the current value + delta, held within int's range, and hurries the preferences to
  // write it (a reward comes at the end of a level). False (logged) when the stored value is
  // kept because it means no clear number, or when the preferences refused the value.
  bool addExp(int delta);
  // 0 while nothing is stored.
  int getExp() const;

  // Statistics have no receiver in this game; the fight reports them so one can be added here.
  void reportStat(StatKind kind, int count);

 private:
  ExperienceReading read() const;

  platform::Preferences& preferences_;
  mutable std::string loggedProblem_;  // what the log last said about the stored value
};

}  // namespace dojo::session
