// One catalogue level played headless by a bot through the game's own scene code: a headless
// host (fixed 1/60 s frames, virtual sound device, no draw pass), the Battle scene from its
// data, the bot pressing the session's keys, and the run's summary the results panel shows
// once the level is over. On request it also notes the stage at chosen moments (drawing only
// those frames, with the software renderer, for pictures) and records what the mixer played.
// Main thread; one run at a time (the scene managers are singletons).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/AutoplayEventEntry.h"
#include "app/AutoplayLevelStart.h"
#include "app/AutoplayMoment.h"
#include "app/TournamentPreparation.h"
#include "content/ReplayRecord.h"
#include "session/ActionTiming.h"
#include "session/Difficulty.h"

namespace dojo::app {

struct AutoplayRequest {
  int level = 1;  // catalogue number
  // A music file to fight instead of a catalogue level: added to the run's library through the
  // Your Music screen, then played as a custom track.
  std::string track;
  // An event of the event server instead: its song chosen and played through the tournament
  // screen, at the event's difficulty.
  std::optional<TournamentRequest> tournament;
  session::Difficulty difficulty = session::Difficulty::Normal;
  BotKind bot = BotKind::Perfect;
  std::uint32_t seed = 1;  // the shared random generator's and the random bot's
  // Preferences, log and analysis cache go here (DIR/data, DIR/cache). Empty: a temporary
  // folder made for the run and removed after it, so the player's own data stay untouched.
  std::string dataDir;
  // A shorter song of this many bars instead of the level's own (tests).
  std::optional<int> songBars;
  // Draw every frame into the null renderer as a game on screen would. Off, frames skip the
  // draw pass: nothing shows them, and drawing changes nothing in the fight.
  bool drawFrames = false;
  // Song seconds, rising, at most the song's length: the stage is noted at the first frame
  // whose song time reaches each. A run that ends before one of them has failed.
  std::vector<double> at;
  // None, or one PNG per `at`: that frame drawn 1280×720 by the software renderer. Folders
  // must exist; every file is written whole once the run has reached all its moments.
  std::vector<std::filesystem::path> screenshots;
  // Where what the mixer played goes, as a 48 kHz stereo WAV; empty: the sound is not mixed.
  std::filesystem::path audio;
  // These abilities instead of the stored list's switched-on ones (a recorded run's).
  std::optional<std::vector<std::string>> abilities;
  // Report the level's start values even when no ability was applied.
  bool reportLevelStart = false;
  // Saves the run's replay under this name once the results show, as the save dialog would.
  std::optional<std::string> saveReplay;
  // Plays this replay (its level and difficulty; level and difficulty above are ignored)
  // instead of a bot's run; at this playback speed (0.5, 1 or 2).
  std::shared_ptr<const content::ReplayRecord> replay;
  float speed = 1;
  // The arena the level is staged in: a resource path ("Arenas/Dojo"), an arena file, or
  // "random" (drawn by the stage's own generator); empty: the level's own. The fight is the same.
  std::string arena;
};

// How a custom track's beat clock kept in step with the detected beats.
struct AutoplaySync {
  int detectedBeats = 0;
  int agreeing = 0;
  int resyncs = 0;
};

// The run's summary as the results panel shows it, with the experience before and after the run.
struct AutoplayResults {
  bool victory = false;
  int score = 0;
  int finalScore = 0;
  int kills = 0;
  int misses = 0;
  int beats = 0;
  int damage = 0;
  int maxCombo = 0;
  float songTime = 0;  // seconds fought
  int expBefore = 0;
  int expAfter = 0;
  std::optional<float> bpm;                 // a custom track's tempo as played
  std::optional<AutoplaySync> sync;         // a custom track's
  std::optional<AutoplayEventEntry> event;  // an event's
  std::int64_t frames = 0;                  // frames run, from the first to the results
  std::vector<AutoplayMoment> moments;      // one per request.at
  std::string arena;                        // the arena the run was staged in; empty: none could be read
  // Every action of the fighter, as the director's beat gate judged it.
  std::vector<session::ActionTiming> actions;
  // With request.audio, one per action: the frame of the recording where the sound of the
  // game frame that took it begins (the recording starts when the level's track is ready;
  // nothing plays before).
  std::vector<std::int64_t> actionSoundFrames;
  std::int64_t soundFrames = 0;  // frames of the recording
  // The names of the abilities applied at the level's start, in order.
  std::vector<std::string> abilities;
  AutoplayLevelStart levelStart;  // noted as the start pause ended
  // Wall time: the level's start (song synthesis included), and its frames to the results.
  double startSeconds = 0;
  double frameSeconds = 0;
};

struct AutoplayOutcome {
  std::optional<AutoplayResults> results;
  // 0 with results; 2 a level outside the catalogue, a track that is not a readable music file,
  // an arena that cannot be read, or a request that cannot be met (moments, pictures or the
  // sound's file), found before the run; 1 the run failed, missed a moment, its experience could
  // not be stored, or the track was refused (no beat, not stored).
  int exitCode = 0;
  std::string error;  // why there are no results
};

AutoplayOutcome runAutoplay(const AutoplayRequest& request);

}  // namespace dojo::app
