/*
 * Draws one chunk of a mob level at random and returns it by value.
 */
#include "session/EnemySet.h"

#include <cstddef>

#include "platform/helpers/Random.h"

namespace dojo::session {

std::optional<Chunk> MobLevel::randomChunk() const { return randomChunk(platform::Random::shared()); }

std::optional<Chunk> MobLevel::randomChunk(platform::Random& random) const {
  // Must come before the draw: an empty list has no valid index.
  if (chunks.empty()) return std::nullopt;
  return chunks[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(chunks.size())))];
}

}  // namespace dojo::session
