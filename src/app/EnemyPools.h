// The spawn director's pools from the scene data's enemy kinds: one PoolSpec per pool key,
// whose template builds each copy as the class its kind names. Kinds that share a key share
// its pool, their copies interleaved so the queue hands them out in turn. Main thread.
#pragma once

#include <vector>

#include "combat/SpawnDirector.h"

namespace dojo::app {

struct AnimationData;
struct EnemyKindData;

// In the order the keys first appear; a key's count is the sum of its kinds' counts.
std::vector<combat::PoolSpec> enemyPoolSpecs(const std::vector<EnemyKindData>& kinds,
                                             const std::vector<AnimationData>& animations);

}  // namespace dojo::app
