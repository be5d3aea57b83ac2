// The stage's cost in a fight: each arena mid-fight with a field of 40 enemies and every effect
// on, one frame's update plus the battle view's drawing through the software renderer at
// 1280x720 on one core (target: at most a quarter of a 16.7 ms frame); the scenery's update
// alone (target: at most 1 % of a frame); and reading an arena file (target: at most 2 frames).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "BattleRig.h"
#include "app/ArenaFile.h"
#include "app/ArenaList.h"
#include "app/BattleScene.h"
#include "app/BattleSceneData.h"
#include "app/CatalogSongCache.h"
#include "combat/Scenery.h"
#include "frontend/BattleView.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/SdlRenderer.h"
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

// The fixed time step for simulated frames here, in seconds; frameMs is the same 1/60 s in
// milliseconds and serves the counters.
constexpr double frame = 1.0 / 60;
constexpr double frameMs = 1000.0 / 60;
constexpr int field = 40;
constexpr double midFight = 60;  // song seconds played before the measured frames

// Gives an empty string when the index is past the end of the list, so fewer than six arenas is
// not an out-of-range read. The index must not be negative: only the upper end is tested.
std::string arenaAt(int index) {
  const auto list = app::loadArenaList(platform::Resources::shared());
  return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : std::string();
}

// Plays a real battle unmeasured up to midFight, then times whole frames from there. The fight
// goes on during the measurement: each iteration moves it another 1/60 s, so 600 iterations cover
// ten more seconds.
void BM_ArenaFrame(benchmark::State& state) {
  platform::log::setEcho(false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dojo-stage-bench";
  std::filesystem::create_directories(folder);
  auto catalog = session::loadLevelCatalog();
  auto data = app::loadBattleSceneData(platform::Resources::shared());
  const std::string arena = arenaAt(static_cast<int>(state.range(0)));
  if (!catalog || !data || arena.empty()) {
    state.SkipWithError("catalogue, scene data or arena missing");
    return;
  }
  session::CatalogLevel level = catalog->levels.back();
  data->maxActiveEnemies = field;
  // Raises small counts to the field size and keeps larger ones: 12 becomes 40, 55 stays 55. This
  // has to happen before the rig is built from the data.
  for (app::EnemyKindData& kind : data->enemyKinds) kind.count = std::max(kind.count, field);
  app::CatalogSongCache songs;
  auto clip = songs.clipFor(level);

  bench::BattleRig rig(folder, *data);
  if (!rig.start(level, clip, arena, frame)) {
    state.SkipWithError("level sets missing");
    return;
  }
  const std::unique_ptr<platform::Engine>& engine = rig.engine;
  auto* director = session::LevelDirector::instance();
  // The warm-up must be active before its hits are added, and only then is the song clock waited
  // for. Sixty song seconds take about 3,600 of these frames.
  engine->runHeadless(frame, 1'000'000, [&] { return director->warmUpActive; });
  for (int i = 0; i < 6; ++i) director->addWarmUpHit();
  engine->runHeadless(frame, 1'000'000, [&] { return director->songTime >= midFight; });
  auto* view = engine->scenes().activeScene().find("Stage")->getComponent<frontend::BattleView>();
  // Second argument 1: the same fight on the plain stage, for comparison.
  const combat::Scenery* arenaScenery = view->scenery;
  // The pointer was saved before this line clears the view's, so the check below still notices a
  // missing arena in the plain-stage run.
  if (state.range(1) == 1) view->scenery = nullptr;
  auto renderer = platform::SdlRenderer::createOffscreen(1280, 720, nullptr);
  if (!renderer || arenaScenery == nullptr) {
    state.SkipWithError("no software renderer or no arena");
    return;
  }
  platform::DrawList list;
  for (auto _ : state) {
    engine->runFrame(frame);
    // The list outlives the iteration; without clearing, each frame would also redraw all the
    // earlier ones.
    list.clear();
    view->draw(list);
    renderer->beginFrame();
    renderer->draw(list);
    renderer->endFrame();
  }
  state.SetLabel(state.range(1) == 1 ? "plain stage" : arena);
  // A rate divides by the elapsed time and kInvert flips it, leaving time / (iterations * frame
  // length), the share of a frame one iteration takes. At 4 ms each that is 0.004 / 0.01667 =
  // 0.24, just inside the quarter-frame target.
  state.counters["ofFrame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frameMs * 1e-3,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Seven runs: arenas 0 to 5 with their scenery, then arena 0 again on the plain stage.
BENCHMARK(BM_ArenaFrame)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0}})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// Steps the scenery with no engine, battle or drawing around it; two local variables stand in for
// the fighter and the beat.
void BM_StageUpdate(benchmark::State& state) {
  platform::log::setEcho(false);
  app::ArenaFile file =
      app::loadArenaResource(platform::Resources::shared(), arenaAt(static_cast<int>(state.range(0))));
  if (!file.ok()) {
    state.SkipWithError("arena missing");
    return;
  }
  // The load is checked first because this moves the scenery out of the file.
  combat::Scenery scenery(std::move(file.scenery), 1);
  float x = 0;
  float clock = 0;
  scenery.fighterX = [&x] { return x; };
  // A ramp from 0 up to 1 that restarts every half second, as at 120 beats a minute: at clock 0.7
  // it gives 0.2 / 0.5 = 0.4.
  scenery.pulses = [&clock] {
    const float p = std::fmod(clock, 0.5f) / 0.5f;
    return combat::BeatPulses{p, p};
  };
  for (auto _ : state) {
    clock += static_cast<float>(frame);
    // Set before the step, which sees it through the callback's reference. The position swings
    // between -3000 and 3000 about every 21 s, so the scenery doesn't get a motionless fighter.
    x = 3000 * std::sin(clock * 0.3f);
    scenery.step(static_cast<float>(frame));
  }
  // Same share-of-a-frame formula as above; the 1 % target reads as 0.01, about 167 microseconds a
  // step.
  state.counters["ofFrame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frameMs * 1e-3,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_StageUpdate)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The arena's name is looked up before the loop, so reading the arena list is not part of the
// measured time.
void BM_ArenaLoad(benchmark::State& state) {
  platform::log::setEcho(false);
  const std::string arena = arenaAt(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    app::ArenaFile file = app::loadArenaResource(platform::Resources::shared(), arena);
    benchmark::DoNotOptimize(file.scenery.templates.data());
  }
  // Load time in frames: 20 ms shows as 1.2, against the target of 2.
  state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()) * frameMs * 1e-3,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ArenaLoad)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
