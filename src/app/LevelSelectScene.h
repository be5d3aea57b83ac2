// The level select's own controls on its menu screen, bound to the LevelSelectScreen: the
// rank header, the row of level buttons, three tabs (the level with its difficulty and Play,
// its local leaderboard, its replays) and the loading bar. Main thread.
#pragma once

namespace dojo::platform {
class Scene;
}

namespace dojo::frontend {
class MenuScreen;
}

namespace dojo::app {

struct GameServices;
struct LevelStarts;

void addLevelSelect(platform::Scene& scene, GameServices& services, frontend::MenuScreen& menu,
                    const LevelStarts& starts);

}  // namespace dojo::app
