/*
 * Prepares a custom track by driving the real screen without a player. It assembles the screen
 * with its audio source and analyzer on one object, opens it with a single frame, hands it the
 * file, and runs frames until the screen reports Ready or Failed. Outcomes come back as an exit
 * code with an error text, and the stored record on success. The returned screen pointer belongs
 * to the scene, so it is valid only as long as its object there.
 */
#include "app/CustomTrackPreparation.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/CustomTracksSceneData.h"
#include "content/CustomTracksScreen.h"
#include "content/TrackImport.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/GameSession.h"

namespace dojo::app {

namespace {

// Wall time a track may take to be read and analysed before the hook gives up.
constexpr std::chrono::minutes preparationWait{5};

}  // namespace

CustomTrackPreparation prepareCustomTrack(platform::Engine& engine, platform::Mixer& mixer,
                                          const platform::DataFolders& folders, const std::string& file,
                                          double frameSeconds, const std::function<void(float)>& progress,
                                          bool analysisOnly) {
  auto data = loadCustomTracksSceneData();
  if (!data) return {nullptr, 1, "the custom-track screen's data cannot be read: " + data.error()};
  platform::Scene& scene = engine.scenes().activeScene();
  session::GameSession* game = session::GameSession::instance();
  if (game == nullptr) game = &scene.createObject("GameSession").addComponent<session::GameSession>();
  // The hook brings its own file: the default track is not analysed first.
  game->defaultCustomTrack = false;

  platform::Object& object = scene.createObject("CustomTracks");
  // Inactive while it is put together, so that the analyzer's settings and the decoder below are
  // in place before the screen opens.
  object.setActive(false);
  object.addComponent<platform::AudioSourceComponent>(mixer);
  auto& analyzer = object.addComponent<analysis::RhythmAnalyzer>();
  analyzer.setPrecalculate(true);
  analyzer.setCacheFolder(folders.persistentData);
  auto& screen = object.addComponent<content::CustomTracksScreen>(data->config, folders.gameData,
                                                                  folders.persistentData / "previews");
  if (analysisOnly) {
    // Carries the file's hash from the decoder to the analyzer. It is shared because both closures
    // outlive this call, and atomic because decoding runs on a worker; it reads 0 until a decode
    // has finished.
    auto fullHash = std::make_shared<std::atomic<std::uint64_t>>(0);
    screen.decodeFile = [fullHash](const std::string& path) {
      content::MonoDecode decoded = content::decodeMono(path);
      fullHash->store(decoded.fullHash);
      return decoded.clip;
    };
    analyzer.setPremixedMono([fullHash] { return fullHash->load(); });
  }
  object.setActive(true);
  engine.runFrame(frameSeconds);  // the screen opens

  using Phase = content::CustomTracksScreen::Phase;
  // A file can be refused right away; the screen's own exit code and message are then passed on
  // and no frames are run.
  if (!screen.pickFile(file)) return {&screen, screen.failureExit, screen.failure};
  // The limit is measured on a steady clock in real time, independent of frameSeconds, which only
  // sets how far each engine frame advances.
  const auto start = std::chrono::steady_clock::now();
  while (screen.phase != Phase::Ready && screen.phase != Phase::Failed) {
    if (std::chrono::steady_clock::now() - start > preparationWait)
      return {&screen, 1, file + ": the analysis did not finish in time"};
    // The screen's phase moves on as frames run, so the loop has to keep running them while the
    // workers are busy.
    engine.runFrame(frameSeconds);
    // Progress is reported only during the analysis, not while the file is being decoded.
    if (progress && screen.phase == Phase::Analysing) progress(screen.previewFill);
    // The decoding and the analysis run on workers; polling them needs little attention.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (screen.phase == Phase::Failed) return {&screen, screen.failureExit, screen.failure};
  return {&screen, 0, {}, screen.record};
}

}  // namespace dojo::app
