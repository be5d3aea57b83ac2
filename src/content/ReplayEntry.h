// What the replay list keeps of one readable replay file: the file and the values the list
// shows and filters by. The events stay on disk until the replay is played.
#pragma once

#include <filesystem>
#include <string>

#include "session/Difficulty.h"

namespace dojo::content {

struct ReplayEntry {
  std::filesystem::path file;
  std::string name;
  std::string levelName;
  bool isCustomTrack = false;
  session::Difficulty difficulty = session::Difficulty::Practice;
};

}  // namespace dojo::content
