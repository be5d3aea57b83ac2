// One tournament event as its server describes it (the "_info.xml" file): the song to bring,
// the level's difficulty and arena, who may enter, the three badges and the end time.
#pragma once

#include <string>
#include <string_view>

#include "session/Difficulty.h"

namespace dojo::content {

struct TournamentInfo {
  static constexpr std::string_view xmlName = "TournamentInfo";

  std::string eventName;
  std::string songName;  // becomes the level name
  float bpm = 0;
  float trackLength = 0;  // seconds; the player's copy must match to three decimals
  std::string leaderboardName;
  std::string endTime;  // "dd/MM/yyyy H:mm", UTC
  std::string infoUrl;  // where to get the song
  std::string arenaName;
  std::string listImage;
  std::string secondImage;
  session::Difficulty difficulty = session::Difficulty::Normal;
  int minRank = 0;
  int maxRank = 0;  // 0 or less: no upper limit
  std::string badgeFirst;
  std::string badgeSecond;
  std::string badgeThird;
  std::string trackPath;  // the player's copy, set on the device; never taken from the server

  static void fields(auto& self, auto& v) {
    v("eventName", self.eventName);
    v("songName", self.songName);
    v("bpm", self.bpm);
    v("trackLength", self.trackLength);
    v("leaderboardName", self.leaderboardName);
    v("endTime", self.endTime);
    v("infoUrl", self.infoUrl);
    v("arenaName", self.arenaName);
    v("listImage", self.listImage);
    v("secondImage", self.secondImage);
    v("difficulty", self.difficulty);
    v("minRank", self.minRank);
    v("maxRank", self.maxRank);
    v("badgeFirst", self.badgeFirst);
    v("badgeSecond", self.badgeSecond);
    v("badgeThird", self.badgeThird);
    v("trackPath", self.trackPath);
  }

  bool operator==(const TournamentInfo&) const = default;
};

// rank >= minRank and (maxRank <= 0 or rank <= maxRank).
bool isEligible(const TournamentInfo& info, int rank);

}  // namespace dojo::content
