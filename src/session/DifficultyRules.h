// What each difficulty changes in the fight and its results, in one compile-time table that
// the fighter, the enemies, the beat gate, the score and the rewards all read.
#pragma once

#include "session/Difficulty.h"

namespace dojo::session {

struct DifficultyRules {
  bool lenientGate = true;        // the beat gate asks no spacing between actions
  bool costsHealth = true;        // enemy hits take health (otherwise they only stun)
  bool halvesHealth = false;      // the fighter starts with half its configured health
  bool dropsHealthBonus = false;  // enemies lose a health bonus they were given
  bool hardEnemySet = false;      // a catalogue level plays its hard enemy set
  bool earnsRewards = true;       // experience and leaderboard entries
  float scoreFactor = 1.0f;       // of a catalogue level's final score and a custom track's
  float experienceFactor = 1.0f;  // of the experience a run earns
};

constexpr DifficultyRules rulesOf(Difficulty difficulty) {
  switch (difficulty) {
    case Difficulty::Practice:
      return {.lenientGate = true,
              .costsHealth = false,
              .halvesHealth = false,
              .dropsHealthBonus = false,
              .hardEnemySet = false,
              .earnsRewards = false,
              .scoreFactor = 1.0f,
              .experienceFactor = 1.0f};
    case Difficulty::Normal:
      return {};
    case Difficulty::Hard:
      return {.lenientGate = false,
              .costsHealth = true,
              .halvesHealth = false,
              .dropsHealthBonus = false,
              .hardEnemySet = true,
              .earnsRewards = true,
              .scoreFactor = 1.5f,
              .experienceFactor = 1.2f};
    case Difficulty::Expert:
      return {.lenientGate = false,
              .costsHealth = true,
              .halvesHealth = true,
              .dropsHealthBonus = true,
              .hardEnemySet = true,
              .earnsRewards = true,
              .scoreFactor = 2.0f,
              .experienceFactor = 1.5f};
  }
  return {};
}

}  // namespace dojo::session
