// The hit rules of a strike: which enemy of the struck side is hit, what a charged strike
// pierces, who counter-attacks when the side is empty, and the scores. They work on the spawn
// director's left and right lists (front first) and what the context gives of the fighter,
// its reach and the beat clock. Main thread.
#pragma once

#include "combat/StrikeContext.h"

namespace dojo::combat {

class SpawnDirector;

struct StrikeResult {
  bool nothingInReach = true;
  float slideDistance = 0;  // how far the fighter slides towards its target
  bool warmUpHit = false;   // a warm-up strike: the caller counts it towards the warm-up
};

// The score factor of an enemy killed by a charged strike of this power (charges + 1).
float chargedStrikeFactor(int power);

// The plain strike.
StrikeResult strike(const StrikeContext& context, SpawnDirector& spawner, bool isLeft);
// The charged strike with power 2 … 6: kills through the front enemies as far as it lasts.
StrikeResult chargedStrike(const StrikeContext& context, SpawnDirector& spawner, bool isLeft, int power);

}  // namespace dojo::combat
