// The small enumerations the fight shares between the fighter, enemies, spawner and records.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

namespace dojo::combat {

// Where an enemy stands relative to the fighter's strike range.
enum class StrikeZone { LeftRange = 0, RightRange = 1, OutOfRange = 2 };
enum class ActionKind { Up = 0, Down = 1, Left = 2, Right = 3 };
enum class WeaponKind { None = 0, Katana = 1, Disc = 2, Scythe = 3 };
enum class HitKind { Strike = 0, ChargedStrike = 1, DiscHit = 5 };
enum class EnemyToughness { Plain = 0, Armored = 1, Strong = 2 };
enum class EnemyBonus {
  NoBonus = 0,
  ReachBonus = 1,
  HealthBonus = 2,
  ChargeBonus = 3,
  KatanaBonus = 4,
  DiscBonus = 5,
  ScytheBonus = 6
};
enum class PatternStep { Knockback = 0, SwitchSide = 1, Guarded = 2, Blank = 3 };

}  // namespace dojo::combat

namespace dojo::platform {

template <>
struct EnumNames<combat::ActionKind> {
  using A = combat::ActionKind;
  static constexpr std::array<std::pair<A, std::string_view>, 4> values{
      {{A::Up, "Up"}, {A::Down, "Down"}, {A::Left, "Left"}, {A::Right, "Right"}}};
};

template <>
struct EnumNames<combat::EnemyBonus> {
  using B = combat::EnemyBonus;
  static constexpr std::array<std::pair<B, std::string_view>, 7> values{{{B::NoBonus, "NoBonus"},
                                                                          {B::ReachBonus, "ReachBonus"},
                                                                          {B::HealthBonus, "HealthBonus"},
                                                                          {B::ChargeBonus, "ChargeBonus"},
                                                                          {B::KatanaBonus, "KatanaBonus"},
                                                                          {B::DiscBonus, "DiscBonus"},
                                                                          {B::ScytheBonus, "ScytheBonus"}}};
};

template <>
struct EnumNames<combat::PatternStep> {
  using P = combat::PatternStep;
  static constexpr std::string_view xmlName = "PatternStep";
  static constexpr std::array<std::pair<P, std::string_view>, 4> values{
      {{P::Knockback, "Knockback"}, {P::SwitchSide, "SwitchSide"}, {P::Guarded, "Guarded"}, {P::Blank, "Blank"}}};
};

}  // namespace dojo::platform
