// What one level plays with, taken once from the game session when its scene is assembled: the
// session's choices (mode, difficulty, track, names, level data) as the fight reads them, so no
// piece of the fight asks the session. Held by the level director as `setup`; main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analysis/AnalysisCache.h"
#include "analysis/AnalysisData.h"
#include "session/ChunkSet.h"
#include "session/Difficulty.h"
#include "session/EnemySet.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::session {

struct LevelSetup {
  Difficulty difficulty = Difficulty::Practice;
  bool isCustomTrack = false;
  bool isTournament = false;
  bool isReplay = false;
  // The scene is the tutorial: no warm-up, no end by song time, a plain start pause.
  bool tutorial = false;
  // A test level plays the clip at its tempo with no level data and no spawns.
  bool testLevel = false;

  std::shared_ptr<const platform::AudioClip> clip;
  // Catalogue levels: the level's tempo; custom tracks: the most frequent analysed tempo.
  float bpm = 0;
  std::string cover;  // sprite shown while the level prepares; empty for none
  // Of a custom track's analysis: mean and maximum of its smoothed magnitudes.
  float avgMagnitude = 0;
  float maxMagnitude = 0;
  // A custom track's All-band analysis: views into analysisCurves, which this setup shares.
  std::optional<analysis::AnalysisData> analysis;
  std::shared_ptr<const analysis::StoredAnalysis> analysisCurves;

  std::string levelName;
  std::string levelTitle;       // what the player knows the level by ("Paper Lanterns"); empty: none
  std::string leaderboardName;  // empty: none
  std::string nextLevelKey;     // stored with "true" on a victory; empty: none
  std::string trackTitle;
  int expReward = 0;

  std::optional<EnemySet> enemySet;
  std::optional<ChunkSet> chunkSet;  // none for custom tracks outside tournaments

  // The scene the level was started from, where leaving it returns; empty: the menu of its
  // kind (the level list, the tournament or custom-track menu).
  std::string startedFrom;
};

}  // namespace dojo::session
