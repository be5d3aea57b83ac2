// What every menu scene is built from: the backdrop, the menu screen of its data with the
// focus tick, and its actions by name (an action the screen names but the scene lacks is logged).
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

frontend::MenuScreen& assembleMenuScreen(platform::Scene& scene, GameServices& services,
                                         const MenuSceneData& data, MenuActions actions);

// The Arena screen (its data in scenes/Arena.json): a button per arena, Random, Flashes, Back.
void buildArenaScreen(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
