// Which value of the fight an ability changes.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

// Selects the branch of AbilityManager::apply. A new effect needs a case there, or it falls to the
// default and changes nothing, and a name in the table below.
enum class AbilityEffect {
  HealthEffect = 0,
  MaxHealthEffect = 1,
  ChargeEffect = 2,
  ReachBoostEffect = 3,
  BaseReachEffect = 4,
  StageWidthEffect = 5,
  DamageAllEffect = 6,
  EnemySpeedEffect = 7,
  PushBackEffect = 8,
  ScoreEffect = 9
};

}  // namespace dojo::combat

namespace dojo::platform {

template <>
struct EnumNames<combat::AbilityEffect> {
  using E = combat::AbilityEffect;
  static constexpr std::string_view xmlName = "AbilityEffect";
  // The size is written out by hand: an entry too many does not compile, but one too few does, and
  // leaves a last pair of HealthEffect with an empty name.
  static constexpr std::array<std::pair<E, std::string_view>, 10> values{
      {{E::HealthEffect, "HealthEffect"},
       {E::MaxHealthEffect, "MaxHealthEffect"},
       {E::ChargeEffect, "ChargeEffect"},
       {E::ReachBoostEffect, "ReachBoostEffect"},
       {E::BaseReachEffect, "BaseReachEffect"},
       {E::StageWidthEffect, "StageWidthEffect"},
       {E::DamageAllEffect, "DamageAllEffect"},
       {E::EnemySpeedEffect, "EnemySpeedEffect"},
       {E::PushBackEffect, "PushBackEffect"},
       {E::ScoreEffect, "ScoreEffect"}}};
};

}  // namespace dojo::platform
