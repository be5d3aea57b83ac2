// The size cap of the data files the game reads from outside (level sets, replays, records,
// scene and arena data): far above any real one, low enough that a hostile file is refused
// before it can take the memory it would need.
#pragma once

#include <cstddef>

namespace dojo::platform {

inline constexpr std::size_t dataFileMaxBytes = std::size_t{32} << 20;

}  // namespace dojo::platform
