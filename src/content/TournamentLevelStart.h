// Starting an event's level: the game session takes the event's mode, sets, tempo, names,
// difficulty and arena, then loads the fight. The clip and loudness figures are the ones the
// tournament screen prepared; leaving the level returns to the tournament screen.
#pragma once

#include "platform/helpers/Result.h"

namespace dojo::platform {
class Image;
}

namespace dojo::session {
class GameSession;
}

namespace dojo::content {

struct TournamentRecord;

// Refused (the session keeps its sets) when the event's level data do not pass the level-set
// check; the reason is returned.
platform::Status startTournamentLevel(session::GameSession& game, const TournamentRecord& record,
                                      platform::Image* progress);

}  // namespace dojo::content
