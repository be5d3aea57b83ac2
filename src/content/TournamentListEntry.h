// One event's row in the tournament list: its name, its list picture and a second picture drawn
// at random from the screen's own set (never the event's `secondImage`, which the row would
// replace at once anyway), its rank window and the countdown to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/TournamentInfo.h"
#include "content/TournamentTexts.h"

namespace dojo::platform {
class Random;
}

namespace dojo::content {

struct TournamentListEntry {
  std::size_t index = 0;
  std::string name;
  std::string firstImage;
  std::string secondImage;  // empty: the default picture
  std::string rankText;
  std::string countdownText;
  std::int64_t remaining = 0;  // seconds, as the last tick left them
  bool over = false;

  // `secondsLeft`: none when the end time cannot be read (the event counts as over). The first
  // tick happens here.
  static TournamentListEntry setUp(std::size_t index, const TournamentInfo& info,
                                   const std::vector<std::string>& pictures,
                                   std::optional<std::int64_t> secondsLeft, const TournamentTexts& texts,
                                   platform::Random& random);
  // Once a second.
  void tick(const std::string& overText);
};

// "rank 3+" or, with an upper limit, "rank 3-9", from the texts' patterns.
std::string rankWindowText(const TournamentInfo& info, const TournamentTexts& texts);

}  // namespace dojo::content
