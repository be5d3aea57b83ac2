// The catalogue of built-in levels (resource "Songs/Catalogue"): per level what the level list
// hands to the game session (tempo, names, reward, rank, set files) and the recipe the song
// synthesizer renders its music from. Read once by the menus; main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpers/Result.h"
#include "session/Difficulty.h"
#include "session/DifficultyRules.h"

namespace dojo::platform {
class Resources;
}

namespace dojo::session {

// The synthesizer's recipe of a level's song; its tempo is the level's `bpm`.
struct CatalogSong {
  static constexpr std::string_view xmlName = "CatalogSong";

  std::string name;       // clip name, also the analysis cache's file name
  std::int64_t seed = 1;  // 0 … 2^32 - 1
  int bars = 64;          // 4/4 bars
  int rootNote = 45;      // MIDI note of the key's root
  bool minor = true;
  float swing = 0;  // 0 … 0.3

  static void fields(auto& self, auto& v) {
    v("name", self.name);
    v("seed", self.seed);
    v("bars", self.bars);
    v("rootNote", self.rootNote);
    v("minor", self.minor);
    v("swing", self.swing);
  }

  bool operator==(const CatalogSong&) const = default;
};

struct CatalogLevel {
  static constexpr std::string_view xmlName = "CatalogLevel";

  int number = 0;         // 1, 2, … in the order of the list
  std::string levelName;  // "Level1": results and the local leaderboard's key
  std::string title;      // display name
  std::string description;
  std::string leaderboardName;  // also the preference key that unlocks it as the next level
  float bpm = 120;
  CatalogSong song;
  std::string enemySetFile;      // Practice and Normal
  std::string enemySetFileHard;  // Hard and Expert
  std::string chunkSetFile;
  std::string arenaName;  // stage scenery resource
  int expReward = 0;
  int requiredRank = 0;

  // The enemy set file the difficulty plays.
  const std::string& enemySetFileFor(Difficulty difficulty) const {
    return rulesOf(difficulty).hardEnemySet ? enemySetFileHard : enemySetFile;
  }
  // Song length in seconds: four beats a bar.
  double songSeconds() const { return bpm > 0 ? song.bars * 4 * 60.0 / bpm : 0; }

  static void fields(auto& self, auto& v) {
    v("number", self.number);
    v("levelName", self.levelName);
    v("title", self.title);
    v("description", self.description);
    v("leaderboardName", self.leaderboardName);
    v("bpm", self.bpm);
    v("song", self.song);
    v("enemySetFile", self.enemySetFile);
    v("enemySetFileHard", self.enemySetFileHard);
    v("chunkSetFile", self.chunkSetFile);
    v("arenaName", self.arenaName);
    v("expReward", self.expReward);
    v("requiredRank", self.requiredRank);
  }

  bool operator==(const CatalogLevel&) const = default;
};

struct LevelCatalog {
  static constexpr std::string_view xmlName = "LevelCatalog";

  std::vector<CatalogLevel> levels;

  // None when no level has that name.
  const CatalogLevel* find(std::string_view levelName) const;
  // The leaderboard name of the level after this one, stored on a victory to unlock it;
  // empty for the last level or a name the catalogue does not hold.
  std::string nextLevelKey(std::string_view levelName) const;

  static void fields(auto& self, auto& v) { v("levels", self.levels); }

  bool operator==(const LevelCatalog&) const = default;
};

inline constexpr std::string_view levelCatalogResource = "Songs/Catalogue";

// Fails on malformed XML and on a catalogue the game could not play: no levels, a level
// without a name, set files or song name, a repeated level name, a tempo outside 1 … 199,
// no bars, or a seed outside 32 bits.
platform::Result<LevelCatalog> parseLevelCatalog(std::string_view text);
platform::Result<LevelCatalog> loadLevelCatalog();
platform::Result<LevelCatalog> loadLevelCatalog(const platform::Resources& resources);

}  // namespace dojo::session
