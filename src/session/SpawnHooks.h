// The spawn director's operations the level director calls. The scene assembly binds them to
// the scene's SpawnDirector instance; keeping the director to these five calls lets it run
// (and be tested) without pools and enemies. An empty function is skipped. Main thread.
#pragma once

#include <functional>

namespace dojo::session {

struct SpawnHooks {
  // stopped: no new beat spawns; unless onlySpawn, enemies also freeze (or walk again).
  std::function<void(bool stopped, bool onlySpawn)> setSpawnState;
  std::function<void()> beatStep;
  std::function<void()> nextSequenceChunk;
  std::function<void()> chooseChunkByMagnitude;
  std::function<void()> clearField;
};

}  // namespace dojo::session
