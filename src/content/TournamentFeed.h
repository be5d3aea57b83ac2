// What the game accepts of the event server's text: checked lists, infos and sets. Downloaded
// text is never trusted: a name becomes part of an address, so only 1-64 letters, digits, "_"
// and "-" pass; a list is at most 64 KiB and 100 names; an info's texts are at most 200 bytes
// without control characters, its tempo finite within 30-300 and its length finite and
// positive, and the server never chooses the player's file (trackPath is cleared).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "content/TournamentInfo.h"
#include "content/TournamentList.h"
#include "platform/helpers/Result.h"

namespace dojo::content {

inline constexpr std::size_t kTournamentListMaxBytes = 64 * 1024;
inline constexpr std::size_t kTournamentListMaxNames = 100;
inline constexpr std::size_t kTournamentFileMaxBytes = 1024 * 1024;
inline constexpr std::size_t kTournamentTextMaxBytes = 200;

bool isEventName(std::string_view name);

struct CheckedTournamentList {
  std::vector<std::string> names;                            // in list order, each once
  std::vector<std::pair<std::string, std::string>> skipped;  // name, why
};

platform::Result<CheckedTournamentList> parseTournamentList(std::string_view text);
platform::Result<TournamentInfo> parseTournamentInfo(std::string_view text);

}  // namespace dojo::content
