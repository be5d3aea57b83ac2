// What a hook asks of an event: its name in the feed, the player's copy of its song, and
// optionally the event server to store and the server time to take.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dojo::app {

struct TournamentRequest {
  std::string event;
  std::string song;
  std::optional<std::string> url;   // none: the stored "tournamentServer"
  std::optional<std::int64_t> now;  // Unix seconds; none: the server's clock
};

}  // namespace dojo::app
