// The player's abilities for the whole run: the designer's definitions, the unlock and switch
// state with the points kept in the stored preferences under "AbilityList", and the switched-on
// abilities applied to the fighter, its strike range and the enemies when a level starts or
// restarts. The first manager stays across scene changes; a later one removes itself.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/AbilityDef.h"
#include "combat/AbilityProgress.h"
#include "platform/objects/SingletonComponent.h"

namespace dojo::platform {
class Preferences;
}

namespace dojo::combat {

class AbilityManager : public platform::PersistentSingleton<AbilityManager> {
 public:
  static constexpr std::string_view preferenceKey = "AbilityList";

  // The preferences must outlive the manager.
  explicit AbilityManager(platform::Preferences& preferences) : preferences_(preferences) {}

  // Designer values.
  int maxActive = 0;
  std::vector<AbilityDef> abilities;

  // Rebuilt by each prepareLevel.
  std::vector<AbilityDef> activeAbilities;
  std::vector<AbilityDef> timedAbilities;
  // When set, prepareLevel applies these abilities (a replay's recorded names) instead of the
  // stored list's active ones; unknown names are logged and skipped.
  std::optional<std::vector<std::string>> namesToApply;
  // A replay's fight: its recorded names; any other fight after one: the stored list again
  // (names set for the whole run, autoplay's, stay).
  void playReplayAbilities(std::optional<std::vector<std::string>> recorded) {
    if (recorded) {
      namesToApply = std::move(recorded);
      namesFromReplay_ = true;
    } else if (namesFromReplay_) {
      namesToApply.reset();
      namesFromReplay_ = false;
    }
  }
  // The names the last prepareLevel applied, in order.
  std::vector<std::string> appliedNames;

  // All Locked, in the order of `abilities`, with the start points.
  AbilityProgress newProgress() const;
  // The stored list with a Locked record added for every definition it lacks; none (logged)
  // when the key is missing or its text is not a list of abilities. The stored text is never
  // changed by reading it.
  std::optional<AbilityProgress> load() const;
  // Why the stored list cannot be read; empty when it can (or is missing).
  std::string loadProblem() const;
  bool save(const AbilityProgress& progress);
  // Stores a new list: everything Locked and the start points back.
  bool resetAll();
  // Stores a new list when none is stored (first start); a stored list is left alone.
  void storeNewListIfMissing();

  // A Locked ability with points enough becomes Unlocked and its cost is spent.
  bool unlock(std::string_view name);
  // An Unlocked ability becomes Active while fewer than maxActive stored records are Active.
  bool activate(std::string_view name);
  // An Active ability becomes Unlocked.
  bool deactivate(std::string_view name);

  // Applies the active abilities once (after the fighter and the strike range took their start
  // or restart values).
  void prepareLevel();
  // Per beat: timed abilities run down and are reverted when their beats are over.
  void onBeat();
  // One ability on the scene's fighter, strike range and enemies; reverting applies the inverse.
  void apply(AbilityDef& def, bool reverting);

  const AbilityDef* definition(std::string_view name) const;

 private:
  bool namesFromReplay_ = false;
  AbilityDef* definitionToEdit(std::string_view name);
  void mirrorState(std::string_view name, AbilityState state);

  platform::Preferences& preferences_;
};

}  // namespace dojo::combat
