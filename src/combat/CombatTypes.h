// The small enumerations the fight shares between the fighter, enemies, spawner and records.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"
#include "session/ActionTiming.h"
#include "session/EnemyTraits.h"
#include "session/PatternStep.h"

namespace dojo::combat {

// Where an enemy stands relative to the fighter's strike range.
enum class StrikeZone { LeftRange = 0, RightRange = 1, OutOfRange = 2 };
enum class WeaponKind { None = 0, Katana = 1, Disc = 2, Scythe = 3 };
enum class HitKind { Strike = 0, ChargedStrike = 1, DiscHit = 5 };
// Level data and the beat clock name these too; the fight keeps the short names.
using session::ActionKind;
using session::EnemyBonus;
using session::EnemyToughness;
using session::PatternStep;

}  // namespace dojo::combat
