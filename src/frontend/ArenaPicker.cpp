/*
 * Keeps at most one choice marked and hands its path to the callbacks. The random flag makes
 * select return at once, so start clears it before selecting.
 */
#include "frontend/ArenaPicker.h"

#include "platform/helpers/Random.h"

namespace dojo::frontend {

void ArenaPicker::start(std::size_t index) {
  random_ = false;
  for (ArenaChoice& choice : choices) choice.interactable = true;
  select(index < choices.size() ? index : 0);
}

void ArenaPicker::select(std::size_t index) {
  if (index >= choices.size() || random_) return;
  for (ArenaChoice& choice : choices) choice.markerShown = false;
  ArenaChoice& chosen = choices[index];
  chosen.markerShown = true;
  if (previewInMenu && preview) preview(chosen.path);
  selectedPath = chosen.path;
  titleText = chosen.title;
  if (setArenaName) setArenaName(selectedPath);
}

void ArenaPicker::setRandom(bool on, platform::Random& random) {
  if (!on) {
    start(0);
    return;
  }
  random_ = true;
  for (ArenaChoice& choice : choices) {
    choice.interactable = false;
    choice.markerShown = false;
  }
  selectedPath.clear();
  titleText = randomTitle;
  // With no choices there is no index to draw: the title still reads as random, but setArenaName
  // is not called.
  if (choices.empty()) return;
  const auto drawn = static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(choices.size())));
  if (setArenaName) setArenaName(choices[drawn].path);
}

}  // namespace dojo::frontend
