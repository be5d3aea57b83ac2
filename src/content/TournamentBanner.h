// What the main menu's event banner shows, kept by the tournament loader and read by the banner's
// view each frame: the first event the player's rank admits, its badge picture and countdown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dojo::content {

struct TournamentBanner {
  bool shown = false;
  std::string eventName;
  std::string badgePicture;      // "Badges/" + the event's first badge
  std::string countdown;         // the last tick's text; the over text once the event has ended
  bool countdownFramed = false;  // the frame around the countdown; hidden once the event is over
  // The events came from the last good feed kept on disk, written at this Unix time.
  std::optional<std::int64_t> offlineSince;
};

}  // namespace dojo::content
