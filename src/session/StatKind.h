// The kinds of statistics the fight reports to the experience store's statistics hook.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/helpers/EnumNames.h"

namespace dojo::session {

// StatSlot1 keeps its number but is never reported.
enum class StatKind {
  ComboReached = 0,
  StatSlot1 = 1,
  GruntKilled = 2,
  BruteKilled = 3,
  RaiderKilled = 4,
  MinibossKilled = 5,
  SongCompleted = 6,
  Died = 7,
  FinalScore = 8,
  ComboHits = 9,
  KatanaKills = 10,
  ScytheKills = 11,
  DiscKills = 12,
};

}  // namespace dojo::session

template <>
struct dojo::platform::EnumNames<dojo::session::StatKind> {
  using S = dojo::session::StatKind;
  static constexpr std::array<std::pair<S, std::string_view>, 13> values{{
      {S::ComboReached, "ComboReached"},
      {S::StatSlot1, "StatSlot1"},
      {S::GruntKilled, "GruntKilled"},
      {S::BruteKilled, "BruteKilled"},
      {S::RaiderKilled, "RaiderKilled"},
      {S::MinibossKilled, "MinibossKilled"},
      {S::SongCompleted, "SongCompleted"},
      {S::Died, "Died"},
      {S::FinalScore, "FinalScore"},
      {S::ComboHits, "ComboHits"},
      {S::KatanaKills, "KatanaKills"},
      {S::ScytheKills, "ScytheKills"},
      {S::DiscKills, "DiscKills"},
  }};
};
