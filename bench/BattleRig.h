// A fight as the benches play it: the Battle scene on a headless engine whose audio device is
// advanced by each frame, a catalogue level's sets and song loaded through the session.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/BattleScene.h"
#include "app/BattleSceneData.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/SceneNames.h"

namespace dojo::bench {

struct BattleRig {
  // `data` is read each time the scene loads: it must outlive the rig.
  BattleRig(const std::filesystem::path& folder, const app::BattleSceneData& data)
      : preferences(folder / "preferences.db"), services{*engine,        preferences, input,
                                                         device.mixer(), nullptr,     folder / "cache"} {
    engine->addHook(platform::FrameHook::Audio,
                    [this](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
    engine->scenes().registerScene(
        std::string(session::SceneNames::battle),
        {[this, &data](platform::Scene& scene) { app::assembleBattle(scene, services, data); }});
  }

  // Loads the level's sets and song, then the Battle scene and its first frame; false (nothing
  // loaded) when the level's sets are missing. An empty arena: the level's own.
  bool start(const session::CatalogLevel& level, std::shared_ptr<const platform::AudioClip> clip,
             const std::string& arena, double frameSeconds) {
    auto& game =
        engine->scenes().activeScene().createObject("GameSession").addComponent<session::GameSession>();
    if (!game.loadSets(level.enemySetFile, level.chunkSetFile)) return false;
    game.selectCatalogTrack(std::move(clip), level.bpm);
    if (!arena.empty()) game.arenaName = arena;
    engine->scenes().loadScene(session::SceneNames::battle);
    engine->runFrame(frameSeconds);
    return true;
  }

  platform::Preferences preferences;
  platform::HeadlessAudioDevice device{platform::HeadlessAudioDevice::defaultSampleRate,
                                       platform::HeadlessAudioDevice::Output::Skipped};
  platform::Input input;
  std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
  app::BattleServices services;
};

}  // namespace dojo::bench
