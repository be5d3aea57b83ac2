// What this run knows about the event server's events: downloaded once by the main menu, then
// read by the tournament screen and the event level; nothing here is stored across runs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "content/BadgeCatalog.h"
#include "content/TournamentRecord.h"

namespace dojo::content {

struct TournamentRun {
  std::vector<TournamentRecord> tournaments;  // in the list's order
  // Set once a download gave an event the player may enter; later menu starts only redraw.
  bool tournamentsLoaded = false;
  // The events came from the last good feed kept on disk, written at this Unix time.
  std::optional<std::int64_t> offlineSince;
  BadgeCatalog badges;
  std::optional<TournamentInfo> lastFinished;  // the last finished event told about
  std::optional<std::size_t> selected;         // the tournament screen's selected event
};

}  // namespace dojo::content
