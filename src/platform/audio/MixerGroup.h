// The mixer's groups a source can play into. Effects and Music have exposed levels
// ("Hit1" and "Music"); Music also runs through the low-pass filter; all end in Master.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::platform {

enum class MixerGroup { Master, Effects, Music };

inline constexpr int mixerGroupCount = 3;

template <>
struct EnumNames<MixerGroup> {
  static constexpr std::array<std::pair<MixerGroup, std::string_view>, 3> values{{
      {MixerGroup::Master, "Master"},
      {MixerGroup::Effects, "Effects"},
      {MixerGroup::Music, "Music"},
  }};
};

}  // namespace dojo::platform
