/*
 * Assembles the tournament scene: it reads the scene data, wires the menu's actions, and puts the
 * analyzer, the screen and its view on one object. When the data cannot be loaded or there is no
 * run, it builds a plain menu with the reason and a Back button instead. When the run has no
 * events yet and the service is ready, a second object fetches them and has the screen list them
 * afterwards.
 */
#include "app/TournamentMenu.h"

#include <chrono>
#include <memory>
#include <string>

#include "analysis/RhythmAnalyzer.h"
#include "app/FileBrowserPanel.h"
#include "app/GameServices.h"
#include "app/MenuAssembly.h"
#include "app/TournamentFetch.h"
#include "app/TournamentMenuSceneData.h"
#include "app/TournamentMenuView.h"
#include "content/TournamentRun.h"
#include "content/TournamentScreen.h"
#include "frontend/MenuScreen.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/web/OnlineService.h"
#include "session/ExperienceReading.h"
#include "session/ExperienceStore.h"
#include "session/MenuAudio.h"
#include "session/Rank.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

using session::SceneNames;

// The menu's actions are made before the screen exists, so they look it up by object name when
// used. Null means the object or its component is not there.
content::TournamentScreen* screenOf(platform::Scene& scene) {
  platform::Object* object = scene.find("TournamentScreen");
  return object != nullptr ? object->getComponent<content::TournamentScreen>() : nullptr;
}

// The menu with its Back button only and the reason the screen cannot be shown.
void buildFallback(platform::Scene& scene, GameServices& services, const std::string& reason) {
  platform::log::error("The tournament screen cannot be built: " + reason);
  platform::Engine& engine = services.engine;
  MenuSceneData fallback = loadMenuSceneData(SceneNames::tournamentMenu);
  // The scene's own buttons are replaced, since Back is the one action given a handler here.
  fallback.screen.buttons = {{"Back", "Back"}};
  frontend::MenuScreen& menu = assembleMenuScreen(
      scene, services, fallback, {{"Back", [&engine] { engine.scenes().loadScene(SceneNames::mainMenu); }}});
  const platform::Rect r = menu.canvas().root().rect;
  auto& text =
      menu.canvas().root().add<platform::Text>(platform::Rect{40, r.h / 2 - 60, r.w - 80, 40}, reason);
  text.align = platform::TextAlign::Center;
  text.color = menu.layout().theme.accent;
}

}  // namespace

void buildTournamentMenu(platform::Scene& scene, GameServices& services) {
  auto loaded = loadTournamentMenuSceneData();
  if (!loaded) return buildFallback(scene, services, loaded.error());
  if (services.tournaments == nullptr) return buildFallback(scene, services, "this run holds no events");
  // Shared because the Choose action reads the file extensions long after this function has
  // returned.
  auto data = std::make_shared<const TournamentMenuSceneData>(std::move(*loaded));
  platform::Engine& engine = services.engine;

  MenuActions actions;
  // Back closes an open popup first.
  actions.emplace("Back", [&scene, &engine] {
    content::TournamentScreen* screen = screenOf(scene);
    if (screen != nullptr && screen->popup.shown) {
      screen->popup.close();
      return;
    }
    engine.scenes().loadScene(SceneNames::mainMenu);
  });
  actions.emplace("Choose", [&scene, &services, data] {
    content::TournamentScreen* screen = screenOf(scene);
    platform::Object* ui = scene.find("Interface");
    if (screen == nullptr || ui == nullptr) return;
    // The browser opens over the Interface object, and the picked path goes straight to the
    // screen. The screen pointer is kept by the callback, so the screen has to outlive the
    // browser.
    openFileBrowserOver(scene, *ui, services, data->extensions,
                        [screen](const std::string& path) { (void)screen->chooseSongFile(path); });
  });
  actions.emplace("Link", [&scene] {
    if (content::TournamentScreen* screen = screenOf(scene)) (void)screen->openEventLink();
  });
  actions.emplace("Play", [&scene] {
    if (content::TournamentScreen* screen = screenOf(scene)) (void)screen->playEvent();
  });
  frontend::MenuScreen& menu = assembleMenuScreen(scene, services, data->menu, std::move(actions));

  // The rank is worked out once, from the stored experience, and passed to the screen by value
  // when the scene is built.
  const int rank = session::rankOf(session::readExperience(
                                       services.preferences.getValue(session::ExperienceStore::preferenceKey))
                                       .value)
                       .rank;
  platform::OnlineService* online = services.online;
  // Countdowns use the server's time when there is a service, so the player's own clock does not
  // shift them. Otherwise the system clock is used, cut to whole seconds since the epoch.
  auto now = [online]() -> std::int64_t {
    if (online != nullptr) return online->serverTime();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // The screen's object: its analyzer, the screen and its view, built inactive so every piece is
  // in place before the screen starts.
  platform::Object& object = scene.createObject("TournamentScreen");
  object.setActive(false);
  auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
  analyzer.setPrecalculate(true);
  analyzer.setCacheFolder(services.folders.persistentData);
  auto& screen = object.addComponent<content::TournamentScreen>(
      data->config, *services.tournaments, rank, now, services.folders.persistentData / "previews");
  // The audio instance is looked up at each click, because there may be none.
  screen.playClick = [] {
    if (session::MenuAudio* audio = session::MenuAudio::instance()) audio->playClick();
  };
  auto& view = object.addComponent<TournamentMenuView>(screen, menu, data->layout, *services.tournaments);
  object.setActive(true);

  // Opened before the main menu fetched the events: the screen fetches them itself.
  content::TournamentRun& run = *services.tournaments;
  // With a service that is not ready no fetch is made, and the screen opens with an empty list and
  // without the loading state.
  if (run.tournaments.empty() && online != nullptr && online->ready()) {
    screen.loading = true;
    auto& fetch = scene.createObject("TournamentFetch")
                      .addComponent<TournamentFetch>(*online, services.preferences,
                                                     services.folders.gameData / "tournaments", run);
    // Runs when the download failed as well, so loading ends either way. The screen goes before
    // the view because refresh builds its rows from the screen's entries. Both references point to
    // components of the other object, in the same scene.
    fetch.onListed = [&screen, &view] {
      screen.loading = false;
      screen.openTournamentScreen();
      view.refresh();
    };
  }
}

}  // namespace dojo::app
