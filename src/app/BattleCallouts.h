// The fighter's callouts in the battle, from the "callouts" block of data/scenes/Battle.json
// (read strictly: every field present with its type), and the object that shows them.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

#include "frontend/FighterCalloutsLayout.h"
#include "platform/helpers/Result.h"

namespace dojo::platform {
class Scene;
}

namespace dojo::frontend {
class BattleView;
}

namespace dojo::app {

platform::Result<frontend::FighterCalloutsLayout> readCallouts(const nlohmann::json& block,
                                                               const std::string& path);

void buildFighterCallouts(platform::Scene& scene, const frontend::FighterCalloutsLayout& layout,
                          const frontend::BattleView& view);

}  // namespace dojo::app
