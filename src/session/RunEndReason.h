// Why a run ended, as the results and the level's end banner tell the player: the song played to
// its end, the fighter's health ran out, or the song ended before the warm-up was passed.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {

// Only SongCompleted is a victory.
enum class RunEndReason { SongCompleted, HealthLost, WarmUpNotPassed };

inline bool isVictory(RunEndReason reason) { return reason == RunEndReason::SongCompleted; }

}  // namespace dojo::session

template <>
struct dojo::platform::EnumNames<dojo::session::RunEndReason> {
  using R = dojo::session::RunEndReason;
  static constexpr std::array<std::pair<R, std::string_view>, 3> values{
      {{R::SongCompleted, "songCompleted"},
       {R::HealthLost, "healthLost"},
       {R::WarmUpNotPassed, "warmUpNotPassed"}}};
};
