// Where one ability stands for the player: not yet bought, bought, or switched on for the next
// fights. Stored by name in the ability list.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::combat {

enum class AbilityState { Locked = 0, Unlocked = 1, Active = 2 };

}  // namespace dojo::combat

namespace dojo::platform {

template <>
struct EnumNames<combat::AbilityState> {
  using S = combat::AbilityState;
  static constexpr std::string_view xmlName = "AbilityState";
  static constexpr std::array<std::pair<S, std::string_view>, 3> values{
      {{S::Locked, "Locked"}, {S::Unlocked, "Unlocked"}, {S::Active, "Active"}}};
};

}  // namespace dojo::platform
