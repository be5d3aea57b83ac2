// A pattern miniboss's reaction to a strike, kept in replays as well as played by the fight.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {

enum class PatternStep { Knockback = 0, SwitchSide = 1, Guarded = 2, Blank = 3 };

}  // namespace dojo::session

namespace dojo::platform {

template <>
struct EnumNames<session::PatternStep> {
  using P = session::PatternStep;
  static constexpr std::string_view xmlName = "PatternStep";
  static constexpr std::array<std::pair<P, std::string_view>, 4> values{{{P::Knockback, "Knockback"},
                                                                         {P::SwitchSide, "SwitchSide"},
                                                                         {P::Guarded, "Guarded"},
                                                                         {P::Blank, "Blank"}}};
};

}  // namespace dojo::platform
