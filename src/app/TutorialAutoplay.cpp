/*
 * Plays the whole tutorial without a window and reports what happened. A run folder, preferences,
 * a bot and a headless host are set up first, then the scenes are registered and the tutorial is
 * started as the menu would start it. The loop runs fixed-length frames until the main menu scene
 * is active or the frame limit is reached, copying progress out of the live directors as it goes.
 * The outcome holds either results or an error, and the results can be written as one line of
 * JSON.
 */
#include "app/TutorialAutoplay.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "analysis/RhythmAnalyzer.h"
#include "app/BattleScene.h"
#include "app/CatalogSongCache.h"
#include "app/GameHost.h"
#include "app/QuietLog.h"
#include "app/RunFolder.h"
#include "app/TutorialBot.h"
#include "app/TutorialScene.h"
#include "frontend/TutorialDirector.h"
#include "platform/audio/AudioDevice.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "session/GameSession.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// Wall time the song's analysis may take before the run gives up.
constexpr std::chrono::seconds trackWait{300};

// Failures all share exit code 1 and carry no results.
TutorialAutoplayOutcome failed(std::string error) { return {std::nullopt, 1, std::move(error)}; }

// Found by the object name the tutorial scene gives it; in a scene without that object, such as
// the empty main menu, the result is null.
const frontend::TutorialDirector* runningTutorial(platform::Engine& engine) {
  const platform::Object* object = engine.scenes().activeScene().find("Tutorial");
  return object != nullptr ? object->getComponent<frontend::TutorialDirector>() : nullptr;
}

// Without a director or an analyzer there is nothing to wait for, so such frames count as played.
bool waitingForTrack() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->analyzer != nullptr && !director->analyzer->isReady();
}

}  // namespace

TutorialAutoplayOutcome runTutorialAutoplay(const TutorialAutoplayRequest& request) {
  // Declared before the preferences and the host, so it is destroyed after them and the folder
  // outlasts whatever they still do with it.
  RunFolder folder(request.dataDir);
  if (folder.path().empty()) return failed("no temporary folder can be made for the run");
  const platform::DataFolders folders = platform::DataFolders::resolve(folder.path().string());
  if (platform::Status made = folders.create(); !made)
    return failed("the data folders cannot be made: " + made.error());
  QuietLog quiet(folders.logFile());
  // Seeded before the host and the scenes exist, so that shared random draws made while building
  // them repeat for the same seed too.
  platform::Random::seedShared(request.seed);

  platform::Preferences preferences(folders.preferencesFile());
  CatalogSongCache songs;
  auto bot = std::make_unique<TutorialBot>(request.bot);
  // The bot is moved into the host below, but its tutorial callback needs the engine, which exists
  // only once the host does. This reference reaches the bot after the move.
  TutorialBot& player = *bot;
  auto host = GameHost::create({.headless = true, .skipDrawing = true}, std::move(bot));
  if (!host) return failed("the headless host cannot start");
  platform::Engine& engine = host->engine();
  player.tutorial = [&engine] { return runningTutorial(engine); };

  BattleServices services{engine, preferences, host->input(), host->audio().mixer()};
  services.analysisCache = folders.persistentData;
  services.touchControls = &host->touchControls();
  services.musicBars = false;  // nothing is drawn: the bars' spectra would be most of the cost
  registerBattleScenes(services);
  registerTutorialScene(services);
  // Where the tutorial returns: an empty scene of that name.
  engine.scenes().registerScene(std::string(session::SceneNames::mainMenu), {[](platform::Scene&) {}});

  if (platform::Status started = startTutorial(services, songs); !started)
    return failed("the tutorial does not start: " + started.error());

  TutorialAutoplayResults results;
  // The limit is counted in simulated frames, so a slow machine plays just as much. With frames of
  // 1/60 s, 600 s would be 36000 frames; rounding keeps a quotient just under a whole number from
  // losing one.
  const auto limit =
      static_cast<std::int64_t>(std::llround(tutorialAutoplaySeconds / GameHost::headlessFrameSeconds));
  const auto waitStart = std::chrono::steady_clock::now();
  const auto framesBegin = std::chrono::steady_clock::now();
  while (results.frames < limit) {
    // The song's analysis runs on a worker: frames waiting for it are paced and not counted.
    if (waitingForTrack()) {
      // The wait is measured from the start of the loop.
      if (std::chrono::steady_clock::now() - waitStart > trackWait)
        return failed("the tutorial's song never became ready");
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      engine.runFrame(GameHost::headlessFrameSeconds);
      continue;
    }
    engine.runFrame(GameHost::headlessFrameSeconds);
    ++results.frames;
    // Copied every frame because the director goes away with its scene: after the return to the
    // main menu, the last copy is what remains.
    if (const frontend::TutorialDirector* tutorial = runningTutorial(engine))
      results.lessons = tutorial->lessonsStarted;
    if (const session::LevelDirector* director = session::LevelDirector::instance())
      results.songTime = director->songTime;
    // Tested after the frame is counted, so the frame that brings the main menu is included.
    if (engine.scenes().activeScene().name() == session::SceneNames::mainMenu) break;
  }
  results.frameSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - framesBegin).count();
  results.scene = engine.scenes().activeScene().name();
  // Read from the preferences, since the tutorial's own objects may be gone by now.
  results.completed = preferences.getString("TutorialCompleted") == "true";
  // Progress that cannot be written within five seconds fails the run, even if the tutorial was
  // completed.
  if (platform::Status stored = preferences.flush(std::chrono::seconds(5)); !stored)
    return failed("the tutorial's progress is not stored: " + stored.error());
  return {results, 0, {}};
}

// The song time is rounded to milliseconds, so 12.34567 becomes 12.346. The wall time of the
// frames is left out, as it differs between runs that are otherwise equal. The ordered JSON type
// keeps the keys in the order they are set.
std::string tutorialResultsJson(const TutorialAutoplayResults& r) {
  nlohmann::ordered_json j;
  j["completed"] = r.completed;
  j["lessons"] = r.lessons;
  j["scene"] = r.scene;
  j["songTime"] = std::round(r.songTime * 1000) / 1000;
  j["frames"] = r.frames;
  return j.dump();
}

}  // namespace dojo::app
