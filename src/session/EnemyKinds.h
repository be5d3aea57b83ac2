// The enemy kinds a spawn entry may name, the pool each is taken from and the toughness it
// is given. Shared by the spawner and the level-set check so both agree on what exists.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "session/EnemyTraits.h"

namespace dojo::session {

struct EnemyKind {
  std::string_view kind;  // the tag in a SpawnEntry's path
  std::string_view pool;  // the pool key it is taken from
  EnemyToughness toughness;
};

inline constexpr std::array<EnemyKind, 9> enemyKinds{{
    {"Grunt", "Grunt", EnemyToughness::Plain},
    {"Grunt_strong", "Grunt", EnemyToughness::Strong},
    {"Grunt_armor", "Grunt", EnemyToughness::Armored},
    {"Grunt_fast", "Grunt_fast", EnemyToughness::Plain},
    {"Brute", "Brute", EnemyToughness::Plain},
    {"Brute_strong", "Brute", EnemyToughness::Strong},
    {"Brute_armor", "Brute", EnemyToughness::Armored},
    {"Raider", "Raider", EnemyToughness::Plain},
    {"Miniboss", "Miniboss", EnemyToughness::Plain},
}};

// Case-sensitive, as the spawner matches it; none for a tag outside the table.
constexpr std::optional<EnemyKind> findEnemyKind(std::string_view kind) {
  for (const EnemyKind& k : enemyKinds) {
    if (k.kind == kind) return k;
  }
  return std::nullopt;
}

}  // namespace dojo::session
