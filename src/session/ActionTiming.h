// One action of the player as the beat clock judged it: when, which, whether the gate took it
// and how far from the nearest beat it came. The director keeps one per action of the run; the
// timing feedback, the results and autoplay read them. Plain record, main thread.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {

enum class ActionKind { Up = 0, Down = 1, Left = 2, Right = 3 };

struct ActionTiming {
  float songTime = 0;  // seconds into the song when the action came
  ActionKind kind = ActionKind::Left;
  bool accepted = false;    // the beat gate took it
  float offsetSeconds = 0;  // from the nearest beat; negative: early
};

}  // namespace dojo::session

namespace dojo::platform {

template <>
struct EnumNames<session::ActionKind> {
  using A = session::ActionKind;
  static constexpr std::array<std::pair<A, std::string_view>, 4> values{
      {{A::Up, "Up"}, {A::Down, "Down"}, {A::Left, "Left"}, {A::Right, "Right"}}};
};

}  // namespace dojo::platform
