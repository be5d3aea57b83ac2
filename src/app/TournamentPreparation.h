// The hooks' way to an event's level: the event server's feed fetched as the menus fetch it, the
// tournament screen (its scene data and analyzer) made in the active scene of a headless engine,
// the event chosen, the player's song checked and analysed, and the level started through the
// screen's Play, run frame by frame until the level loads or the screen refuses.
#pragma once

#include <string>

#include "app/TournamentRequest.h"
#include "platform/storage/DataFolders.h"

namespace dojo::platform {
class Engine;
class Preferences;
}  // namespace dojo::platform

namespace dojo::content {
struct TournamentRun;
}

namespace dojo::app {

struct TournamentPreparation {
  // 0 started; 2 no server, no feed, no such event, a song missing or unreadable; 1 refused
  // (the rank, the song's length, an event that is over) or the level could not start.
  int exitCode = 0;
  std::string error;
  std::string leaderboardName;  // the event's
};

// `run` receives the feed and stays the screen's for the whole level.
TournamentPreparation prepareTournamentLevel(platform::Engine& engine, platform::Preferences& preferences,
                                             const platform::DataFolders& folders,
                                             content::TournamentRun& run, const TournamentRequest& request,
                                             double frameSeconds);

}  // namespace dojo::app
