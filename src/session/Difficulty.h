// How hard a level is played; chosen in the menus and kept by the game session.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {

// Practice: no damage taken, no experience, no leaderboard entry.
enum class Difficulty { Practice = 0, Normal = 1, Hard = 2, Expert = 3 };

}  // namespace dojo::session

template <>
struct dojo::platform::EnumNames<dojo::session::Difficulty> {
  using D = dojo::session::Difficulty;
  static constexpr std::array<std::pair<D, std::string_view>, 4> values{
      {{D::Practice, "Practice"}, {D::Normal, "Normal"}, {D::Hard, "Hard"}, {D::Expert, "Expert"}}};
};
