// The parts every menu scene is made of: the gradient backdrop and the interface (a MenuScreen
// from the scene data, its buttons handing their action names to a table, and the focus tick).
#pragma once

#include <functional>
#include <map>
#include <string>

namespace dojo::platform {
class Scene;
}

namespace dojo::frontend {
class MenuScreen;
}

namespace dojo::app {

struct GameServices;
struct MenuSceneData;

using MenuActions = std::map<std::string, std::function<void()>, std::less<>>;

// An action the table does not hold is logged; the object is named "Interface".
frontend::MenuScreen& assembleMenuScreen(platform::Scene& scene, GameServices& services,
                                         const MenuSceneData& data, MenuActions actions);

// The Arena screen (its data in scenes/Arena.json): a button per arena, Random, Flashes, Back.
void buildArenaScreen(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
