// What the spawn director shows on screen: the difficulty of the chunk in play, the gate a
// group comes through, the miniboss panel with its pattern's next steps, and the overlay of
// the time-scale pause. The frontend draws the miniboss's pattern from the miniboss itself.
// The scene assembly fills these; an empty function is a part the scene does not have, and
// its call is skipped. Main thread.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "combat/CombatTypes.h"

namespace dojo::combat {

struct SpawnDisplay {
  std::function<void(int difficultyId)> showDifficulty;
  // One of the side's gate states "beat_1" … "beat_4"; without a gate no state is drawn.
  std::function<void(bool isLeft, std::string_view state)> playGate;
  std::function<void()> showMinibossPanel;
  std::function<void()> hideMinibossPanel;
  // After each of the miniboss's hits: the step its next hit answers with and the three after.
  std::function<void(const std::array<PatternStep, 4>& steps)> showPatternSteps;
  std::function<void()> showPauseOverlay;
  std::function<void()> hidePauseOverlay;
};

}  // namespace dojo::combat
