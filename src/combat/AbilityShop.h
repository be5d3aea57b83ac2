// The ability shop's logic: the points, the state of each ability button, the bar of switched-on
// abilities and the unlock dialog, all read from and changed through the ability manager's
// stored list. It holds no interface controls: the frontend draws it and calls its operations.
// Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "combat/AbilityDef.h"
#include "combat/AbilityState.h"

namespace dojo::combat {

class AbilityManager;

class AbilityShop {
 public:
  // The manager must outlive the shop; one button per name, in grid order.
  AbilityShop(AbilityManager& manager, std::vector<std::string> buttonNames);

  // State the view shows.
  int points = 0;
  // Why the stored list cannot be read; while it is set nothing but reset changes anything.
  std::string problem;
  std::vector<AbilityState> buttonStates;  // by button
  std::vector<std::string> activeButtons;  // the bar's copies, by ability name, left to right
  std::optional<AbilityDef> selected;      // the unlock dialog's ability, while it is open

  const std::vector<std::string>& buttonNames() const { return buttonNames_; }
  AbilityState stateOf(std::string_view name) const;
  bool dialogShown() const { return selected.has_value(); }

  // refreshPoints, then rebuild.
  void start();
  void refreshPoints();
  void rebuild();
  void onAbilityClick(std::string_view name);
  // False when the unlock was refused (the dialog stays open).
  bool confirmUnlock();
  void cancelUnlock();
  void resetAbilities();

 private:
  void setButtonState(std::size_t button, AbilityState state);
  std::optional<std::size_t> buttonOf(std::string_view name) const;

  AbilityManager& manager_;
  std::vector<std::string> buttonNames_;
};

}  // namespace dojo::combat
