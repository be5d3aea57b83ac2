// One event as the game holds it: its info and its own level data, parsed from the downloaded text.
#pragma once

#include "content/TournamentInfo.h"
#include "session/ChunkSet.h"
#include "session/EnemySet.h"

namespace dojo::content {

struct TournamentRecord {
  std::string name;  // the base of its file addresses
  TournamentInfo info;
  session::EnemySet enemySet;
  session::ChunkSet chunkSet;
};

}  // namespace dojo::content
