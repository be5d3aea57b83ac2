// The kinds of the statistics hook (the experience store's reportStat). Values are fixed.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/EnumNames.h"

namespace dojo::session {

enum class StatKind {
  ComboReached = 0,
  StatSlot1 = 1,  // never reported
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
  DiscKills = 12
};

}  // namespace dojo::session

template <>
struct dojo::platform::EnumNames<dojo::session::StatKind> {
  using S = dojo::session::StatKind;
  static constexpr std::array<std::pair<S, std::string_view>, 13> values{{{S::ComboReached, "ComboReached"},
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
                                                                          {S::DiscKills, "DiscKills"}}};
};
