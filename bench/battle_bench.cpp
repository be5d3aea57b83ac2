// A whole catalogue level headless: director, analyzer, spawner with a field held at 40
// enemies, the stand-in fighter and the battle view's drawing every frame, at fixed 1/60 s
// frames. Reports simulated seconds per wall second (target: at least 500).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "BattleRig.h"
#include "app/BattleScene.h"
#include "app/BattleSceneData.h"
#include "app/CatalogSongCache.h"
#include "combat/SpawnDirector.h"
#include "frontend/BattleView.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"

namespace {

using namespace dojo;

constexpr double frame = 1.0 / 60;
constexpr double songSeconds = 180;
constexpr int field = 40;

void BM_FullLevel(benchmark::State& state) {
  platform::log::setEcho(false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dojo-battle-bench";
  std::filesystem::create_directories(folder);
  auto catalog = session::loadLevelCatalog();
  auto data = app::loadBattleSceneData(platform::Resources::shared());
  if (!catalog || !data) {
    state.SkipWithError("catalogue or scene data missing");
    return;
  }
  // The busiest level, lengthened to three minutes; enough pooled enemies for the field.
  session::CatalogLevel level = catalog->levels.back();
  // A bar of four beats lasts 240 / bpm seconds, so at 120 BPM the 180 seconds need 90 bars. This
  // has to precede clipFor, which is given the lengthened level.
  level.song.bars = static_cast<int>(std::lround(songSeconds * level.bpm / 240));
  data->maxActiveEnemies = field;
  // Raises each kind's count to at least the field size; a larger count is kept. The rig reads
  // this data when the scene loads, so the changes must be made before it starts.
  for (app::EnemyKindData& kind : data->enemyKinds) kind.count = std::max(kind.count, field);
  app::CatalogSongCache songs;
  // One clip serves all the iterations, so making the song stays out of the timed part.
  auto clip = songs.clipFor(level);

  double simulated = 0, wall = 0;
  int peak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration plays on a new rig. Building it, loading the scene and getting through the
    // start of the warm-up all happen with the timer paused.
    auto rig = std::make_unique<bench::BattleRig>(folder, *data);
    if (!rig->start(level, clip, {}, frame)) {
      state.SkipWithError("level sets missing");
      return;
    }
    platform::Engine* engine = rig->engine.get();
    // Both instances are looked up again in each iteration, after start() has loaded the Battle
    // scene, because the previous rig and its scene are gone.
    auto* director = session::LevelDirector::instance();
    auto* spawner = combat::SpawnDirector::instance();
    // Runs frames until the warm-up is active, so that the hits below are not given too early.
    engine->runHeadless(frame, 1'000'000, [&] { return director->warmUpActive; });
    for (int i = 0; i < 6; ++i) director->addWarmUpHit();
    const auto* view = engine->scenes().activeScene().find("Stage")->getComponent<frontend::BattleView>();
    platform::DrawList list;
    state.ResumeTiming();

    const auto begin = std::chrono::steady_clock::now();
    // The callback runs within the measured span, so the beat query and the drawing count towards
    // the cost. It ends the run once the results are shown; otherwise the limit of 1,000,000
    // frames, about 4.6 simulated hours, does.
    const std::int64_t frames = engine->runHeadless(frame, 1'000'000, [&] {
      director->isActionOnBeat();
      list.clear();
      view->draw(list);
      peak = std::max(peak, spawner->activeEnemyCount);
      return director->resultsShown;
    });
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Taken from the frames actually run, not from the song's length, so whatever follows the song
    // until the results counts too.
    simulated += static_cast<double>(frames) * frame;
    benchmark::DoNotOptimize(list.commands.data());

    state.PauseTiming();
    // Destroys the engine and its scene outside the timing. The engine, director, spawner and view
    // pointers must not be used after this.
    rig.reset();
    state.ResumeTiming();
  }
  // A ratio of totals over all iterations: 540 simulated seconds in 0.9 wall seconds give 600. The
  // peak is likewise the highest of all iterations, while simulatedSeconds is the mean of one.
  state.counters["simulatedPerWallSecond"] = simulated / wall;
  state.counters["peakEnemies"] = peak;
  state.counters["simulatedSeconds"] = simulated / static_cast<double>(state.iterations());
}

BENCHMARK(BM_FullLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
