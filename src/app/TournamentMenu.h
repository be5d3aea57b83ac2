// The "TournamentMenu" scene: the run's events (GameServices::tournaments, downloaded by the main
// menu) listed and played through the tournament screen, its song chosen in the file browser.
// Escape and the pad's east button close an open popup, else return to the main menu.
#pragma once

namespace dojo::platform {
class Scene;
}

namespace dojo::app {

struct GameServices;

void buildTournamentMenu(platform::Scene& scene, GameServices& services);

}  // namespace dojo::app
