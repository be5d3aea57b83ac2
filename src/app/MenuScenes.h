// Assembles the menu scenes from their data files: "MainMenu" (title, Play, Quick Battle, Quit),
// "LevelSelect" (the catalogue levels by rank with their leaderboards and replays, Back) and the "Sandbox"
// rhythm screen (a catalogue song as spectrum bars, a beat pulse at its tempo, Browse and Back; reached
// with the command line's --scene). Escape goes back where the data names a back action.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SandboxSong.h"

#include "platform/helpers/Result.h"
#include "session/LevelCatalog.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::app {

struct GameServices;

struct LevelEntry {
  int number = 0;
  std::string title;  // key of the level's name in the Levels sheet
  int bpm = 0;
};

// What the menus can start; a refusal's reason is shown on the menu. Empty ones are left out.
struct LevelStarts {
  std::function<platform::Status()> quickBattle;
  std::vector<LevelEntry> levels;
  std::function<platform::Status(int number)> level;
  // The level select's levels and each one's song, rendered or reused.
  std::vector<session::CatalogLevel> catalog;
  std::function<std::shared_ptr<const platform::AudioClip>(const session::CatalogLevel&)> songFor;
  // The catalogue level's song for the Sandbox to play; nothing when there is no such level.
  std::function<std::optional<SandboxSong>(int number)> song;
  std::function<platform::Status()> tutorial;
};

// The services must outlive the scenes.
void registerMenuScenes(GameServices& services, LevelStarts starts = {});

}  // namespace dojo::app
