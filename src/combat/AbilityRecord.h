// The stored state of one ability, by the ability's name.
#pragma once

#include <string>
#include <string_view>

#include "combat/AbilityState.h"

namespace dojo::combat {

struct AbilityRecord {
  static constexpr std::string_view xmlName = "AbilityRecord";
  std::string name;
  AbilityState state = AbilityState::Locked;

  static void fields(auto& self, auto& v) {
    v("name", self.name);
    v("state", self.state);
  }
  friend bool operator==(const AbilityRecord&, const AbilityRecord&) = default;
};

}  // namespace dojo::combat
