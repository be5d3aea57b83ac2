/*
 * Holds what the shop's view shows and changes it only through the ability manager. refreshPoints
 * must run before rebuild, because it sets `problem`, which decides whether the list is read at
 * all. A click acts on the state in the stored list, not on the button's: a locked ability opens
 * the dialog, and the others are switched on or off at once. Unlocking takes a second step,
 * confirmUnlock or cancelUnlock, with `selected` holding a copy of the definition in between.
 */
#include "combat/AbilityShop.h"

#include <algorithm>

#include "combat/AbilityManager.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"

namespace dojo::combat {

// Members are initialised in the order of their declaration, so buttonStates takes the size before
// buttonNames is moved from. Declaring buttonNames_ ahead of it would break this.
AbilityShop::AbilityShop(AbilityManager& manager, std::vector<std::string> buttonNames)
    : buttonStates(buttonNames.size(), AbilityState::Locked),
      manager_(manager),
      buttonNames_(std::move(buttonNames)) {}

AbilityState AbilityShop::stateOf(std::string_view name) const {
  const auto button = buttonOf(name);
  return button ? buttonStates[*button] : AbilityState::Locked;
}

std::optional<std::size_t> AbilityShop::buttonOf(std::string_view name) const {
  const auto it = std::ranges::find(buttonNames_, name);
  if (it == buttonNames_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - buttonNames_.begin());
}

// The index is not checked, so it must come from buttonOf or a loop over the names. The bar in
// activeButtons is left to the caller.
void AbilityShop::setButtonState(std::size_t button, AbilityState state) {
  platform::log::info("Setting " + buttonNames_[button] + " state to " +
                      std::string(platform::enumName(state)));
  buttonStates[button] = state;
}

void AbilityShop::start() {
  refreshPoints();
  rebuild();
}

void AbilityShop::refreshPoints() {
  problem = manager_.loadProblem();
  const std::optional<AbilityProgress> progress = problem.empty() ? manager_.load() : std::nullopt;
  // A missing list and an unreadable one both show 0 points; only the second sets `problem`.
  points = progress ? progress->points : 0;
}

void AbilityShop::rebuild() {
  activeButtons.clear();
  const std::optional<AbilityProgress> progress = problem.empty() ? manager_.load() : std::nullopt;
  if (!progress) return;
  for (std::size_t i = 0; i < buttonNames_.size(); ++i) {
    const auto record = std::ranges::find(progress->records, buttonNames_[i], &AbilityRecord::name);
    // A button without a record keeps the state it had.
    if (record == progress->records.end()) continue;
    setButtonState(i, record->state);
    // After a rebuild the bar follows the order of the buttons, while a later click adds its
    // ability at the end.
    if (record->state == AbilityState::Active) activeButtons.push_back(buttonNames_[i]);
  }
}

void AbilityShop::onAbilityClick(std::string_view name) {
  platform::log::info("On Ability Click: " + std::string(name));
  // A list that cannot be read is left as stored: only reset may replace it.
  if (!problem.empty()) return;
  const auto button = buttonOf(name);
  const AbilityDef* def = manager_.definition(name);
  if (!button || def == nullptr) return;
  const std::optional<AbilityProgress> progress = manager_.load();
  // Stays Locked when no list is stored. The click then opens the dialog, but confirmUnlock is
  // refused because the manager has no list to load.
  AbilityState state = AbilityState::Locked;
  if (progress) {
    const auto record = std::ranges::find(progress->records, name, &AbilityRecord::name);
    if (record != progress->records.end()) state = record->state;
  }
  switch (state) {
    case AbilityState::Locked:
      platform::log::info("Clicked locked abil: " + std::string(name));
      // No points are spent yet; setting this copy is what makes dialogShown true.
      selected = *def;
      break;
    case AbilityState::Unlocked:
      platform::log::info("Clicked unlocked abil: " + std::string(name));
      if (manager_.activate(name)) {
        setButtonState(*button, AbilityState::Active);
        activeButtons.emplace_back(name);
      } else {
        platform::log::info("Failed to activate ability!");
      }
      break;
    case AbilityState::Active:
      manager_.deactivate(name);
      if (const auto copy = std::ranges::find(activeButtons, name); copy != activeButtons.end())
        activeButtons.erase(copy);
      setButtonState(*button, AbilityState::Unlocked);
      break;
  }
}

bool AbilityShop::confirmUnlock() {
  if (!selected || !manager_.unlock(selected->name)) return false;
  platform::log::info("Ability unlocked");
  selected->state = AbilityState::Unlocked;
  refreshPoints();
  if (const auto button = buttonOf(selected->name)) setButtonState(*button, AbilityState::Unlocked);
  // Comes last because the lines above still read the name from it.
  selected.reset();
  return true;
}

void AbilityShop::cancelUnlock() { selected.reset(); }

void AbilityShop::resetAbilities() {
  manager_.resetAll();
  selected.reset();
  // Done by hand because rebuild returns early when the list cannot be read, which would leave the
  // old states on the buttons.
  std::ranges::fill(buttonStates, AbilityState::Locked);
  refreshPoints();
  rebuild();
}

}  // namespace dojo::combat
