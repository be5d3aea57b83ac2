// What level data says about one enemy beyond its kind: how tough it is and the bonus its
// death gives. The level files and the fight both name these, so they live below the fight.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {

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

}  // namespace dojo::session

namespace dojo::platform {

template <>
struct EnumNames<session::EnemyBonus> {
  using B = session::EnemyBonus;
  static constexpr std::array<std::pair<B, std::string_view>, 7> values{{{B::NoBonus, "NoBonus"},
                                                                         {B::ReachBonus, "ReachBonus"},
                                                                         {B::HealthBonus, "HealthBonus"},
                                                                         {B::ChargeBonus, "ChargeBonus"},
                                                                         {B::KatanaBonus, "KatanaBonus"},
                                                                         {B::DiscBonus, "DiscBonus"},
                                                                         {B::ScytheBonus, "ScytheBonus"}}};
};

}  // namespace dojo::platform
