// The abilities' designer values, read strictly from data/scenes/Abilities.json: how many may
// be on at once, every ability's definition, and the shop panel's texts and layout. Main thread.
#pragma once

#include <string_view>
#include <vector>

#include "combat/AbilityDef.h"
#include "frontend/AbilityShopLayout.h"
#include "platform/helpers/Result.h"

namespace dojo::platform {
class Resources;
}

namespace dojo::app {

struct AbilitySceneData {
  int maxActive = 0;
  std::vector<combat::AbilityDef> abilities;
  frontend::AbilityShopLayout shop;  // one entry per ability, in the same order
};

// Every field must be there with its type; names are unique, effects are enumeration names and
// pictures are ones the icon code draws. The error names the field.
platform::Result<AbilitySceneData> parseAbilitySceneData(std::string_view json);
platform::Result<AbilitySceneData> loadAbilitySceneData(const platform::Resources& resources);

}  // namespace dojo::app
