/*
 * Turns downloaded XML into checked event lists and infos, or into a failure whose message says
 * which rule was broken. Both parsers test the byte size before the XML reader sees the text, then
 * check the values it yields. They differ in strictness: a bad name in a list is set aside with
 * its reason and the rest is kept, while one bad field rejects a whole info. The functions share
 * no state, so they can be called in any order.
 */
#include "content/TournamentFeed.h"

#include <algorithm>
#include <cmath>

#include "platform/xml/Xml.h"

namespace dojo::content {

bool isEventName(std::string_view name) {
  // The empty test is needed because all_of is true for an empty range.
  if (name.empty() || name.size() > 64) return false;
  // Spelled-out ranges keep the answer independent of the locale, and each byte of a non-ASCII
  // letter fails.
  return std::all_of(name.begin(), name.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

bool isEligible(const TournamentInfo& info, int rank) {
  // Both ends count: with a window of 3 to 9, ranks 3 and 9 may enter and 10 may not; with maxRank
  // 0, rank 10 may.
  return rank >= info.minRank && (info.maxRank <= 0 || rank <= info.maxRank);
}

namespace {

// Why a text of the info cannot be shown or used, or nothing.
std::string textFault(std::string_view text) {
  // The limit counts bytes, so text with accented letters reaches it in fewer characters.
  if (text.size() > kTournamentTextMaxBytes)
    return "longer than " + std::to_string(kTournamentTextMaxBytes) + " bytes";
  // The byte is taken as unsigned because a signed char would make UTF-8 bytes from 0x80 up
  // negative, and they would pass for control characters.
  if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return "holds control characters";
  return {};
}

}  // namespace

platform::Result<CheckedTournamentList> parseTournamentList(std::string_view text) {
  if (text.size() > kTournamentListMaxBytes)
    return platform::Result<CheckedTournamentList>::failure("the list is larger than 64 KiB");
  auto list = platform::fromXml<TournamentList>(text);
  if (!list) return platform::Result<CheckedTournamentList>::failure(list.error());
  // Counted before bad and repeated names are set aside, so 101 entries fail even if some are
  // duplicates.
  if (list->names.size() > kTournamentListMaxNames)
    return platform::Result<CheckedTournamentList>::failure("the list names more than 100 events");
  CheckedTournamentList checked;
  for (const std::string& name : list->names) {
    // The order of the tests decides the reason given: a malformed name that appears twice is
    // reported as malformed both times. The comparison is by exact bytes, so "Cup" and "cup" are
    // two events.
    if (!isEventName(name))
      checked.skipped.emplace_back(name, "not a name of 1-64 letters, digits, \"_\" or \"-\"");
    else if (std::find(checked.names.begin(), checked.names.end(), name) != checked.names.end())
      checked.skipped.emplace_back(name, "listed twice");
    else
      checked.names.push_back(name);
  }
  return checked;
}

platform::Result<TournamentInfo> parseTournamentInfo(std::string_view text) {
  using Failure = platform::Result<TournamentInfo>;
  if (text.size() > kTournamentFileMaxBytes) return Failure::failure("larger than 1 MiB");
  auto parsed = platform::fromXml<TournamentInfo>(text);
  if (!parsed) return Failure::failure(parsed.error());
  TournamentInfo info = std::move(parsed.value());
  // TournamentInfo::fields reads trackPath like its other members, so a value in the text would
  // otherwise reach the caller.
  info.trackPath.clear();
  const std::pair<const char*, const std::string*> texts[] = {{"eventName", &info.eventName},
                                                              {"songName", &info.songName},
                                                              {"leaderboardName", &info.leaderboardName},
                                                              {"endTime", &info.endTime},
                                                              {"infoUrl", &info.infoUrl},
                                                              {"arenaName", &info.arenaName},
                                                              {"listImage", &info.listImage},
                                                              {"secondImage", &info.secondImage},
                                                              {"badgeFirst", &info.badgeFirst},
                                                              {"badgeSecond", &info.badgeSecond},
                                                              {"badgeThird", &info.badgeThird}};
  // Stops at the first fault in table order, giving a message such as "songName holds control
  // characters".
  for (const auto& [name, value] : texts) {
    if (const std::string fault = textFault(*value); !fault.empty())
      return Failure::failure(std::string(name) + " " + fault);
  }
  if (info.eventName.empty()) return Failure::failure("eventName is empty");
  // NaN compares false against both bounds and would slip through without isfinite; 30 and 300
  // themselves pass.
  if (!std::isfinite(info.bpm) || info.bpm < 30 || info.bpm > 300)
    return Failure::failure("bpm " + std::to_string(info.bpm) + " is not a tempo between 30 and 300");
  if (!std::isfinite(info.trackLength) || info.trackLength <= 0)
    return Failure::failure("trackLength is not a length in seconds");
  return info;
}

}  // namespace dojo::content
