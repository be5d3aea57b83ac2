#include "content/TournamentLevelStart.h"

#include <string>
#include <string_view>

#include "content/TournamentRecord.h"
#include "session/GameSession.h"
#include "session/MenuAudio.h"
#include "session/SceneNames.h"

namespace dojo::content {

namespace {

// The server names one of the game's arenas ("Arenas/Dojo" or "Dojo"); anything else (a path, a
// file) stages the fight in the first arena rather than being read.
std::string arenaResource(const std::string& name) {
  constexpr std::string_view folder = "Arenas/";
  const std::string_view bare = std::string_view(name).starts_with(folder)
                                    ? std::string_view(name).substr(folder.size())
                                    : std::string_view(name);
  if (bare.empty() || bare.size() > 64) return {};
  for (const char c : bare) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return {};
  }
  return std::string(folder) + std::string(bare);
}

}  // namespace

platform::Status startTournamentLevel(session::GameSession& game, const TournamentRecord& record,
                                      platform::Image* progress) {
  if (session::MenuAudio* audio = session::MenuAudio::instance()) audio->playClick();
  const TournamentInfo& info = record.info;
  game.isCustomTrack = true;
  game.isTournament = true;
  game.isReplay = false;
  game.track.bpm = info.bpm;
  game.levelName = info.songName;
  // The submitted detail names the track: the event's song, never a title left from an earlier track.
  game.trackTitle = info.songName;
  game.leaderboardName = info.leaderboardName;
  game.difficulty = info.difficulty;
  game.arenaName = arenaResource(info.arenaName);
  game.expReward = 0;
  game.startedFrom = std::string(session::SceneNames::tournamentMenu);
  return game.startLevelWithSets(record.enemySet, record.chunkSet, progress);
}

}  // namespace dojo::content
