/*
 * Plays the quick battle headlessly, one simulated frame at a time, and checks what the scene data
 * and a catalogue level turn into on the way from assembly to the results. The fixture supplies a
 * silent audio device, input, preferences and the engine; a test starts a level, runs a frame so
 * the scene takes over, and only then looks up the director, the spawner and the stage. From there
 * it steers by pressing keys or reporting strikes, and reads the outcome from the director and the
 * HUD elements. The last test needs no engine: it edits the scene text and expects the parser to
 * name the bad field.
 */
#include "app/BattleScene.h"
#include "session/SceneNames.h"
#include "support/RunUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/ArenaLoader.h"
#include "app/BattleControls.h"
#include "app/BattleSceneData.h"
#include "app/CatalogSongCache.h"
#include "combat/Enemy.h"
#include "combat/GuardedEnemy.h"
#include "combat/HitAndRunEnemy.h"
#include "combat/MoveTable.h"
#include "combat/PatternMiniboss.h"
#include "combat/PlayerFighter.h"
#include "combat/Scenery.h"
#include "combat/SideSwitcher.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "frontend/BannerPicture.h"
#include "frontend/BattleCamera.h"
#include "frontend/BattleView.h"
#include "frontend/GameOverBanner.h"
#include "frontend/IntroCountdown.h"
#include "frontend/LevelHud.h"
#include "frontend/ScreenEffect.h"
#include "frontend/SpectrumBars.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Random.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"
#include "session/ExperienceStore.h"
#include "session/GameSession.h"
#include "session/GameTuning.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/ResultsPanel.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

// Seconds per simulated frame. Limits given to the engine count these steps, so 6000 of them make
// 100 seconds of play.
constexpr double frame = 1.0 / 60;

using combat::SpawnDirector;
using session::LevelDirector;

// Everything a battle needs, built anew for each test. Members are destroyed in reverse order, so
// their declaration order is part of the contract: whatever holds a reference or pointer to
// another member has to stand below it.
class BattleSceneTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the catalogue
  // without checking it again.
  void SetUp() override {
    // Chunks and gates draw from the shared generator: a fixed seed makes every run the same.
    platform::Random::seedShared(1);
    // The device moves by simulated frame time, not by the wall clock, which ties the song to the
    // frames run. The time is unscaled, so a time scale of 0 does not by itself stop the device.
    engine.addHook(platform::FrameHook::Audio,
                   [this](const platform::Time& time) { device.advance(time.unscaledDeltaTime()); });
    registerBattleScenes(services);
    auto loaded = session::loadLevelCatalog(resources);
    ASSERT_TRUE(loaded) << loaded.error();
    catalog = std::move(loaded).value();
    ASSERT_FALSE(catalog.levels.empty());
  }

  // Level 1 with a song of 8 bars, so a whole run stays short.
  session::CatalogLevel shortLevelOne() const {
    // Works on a copy. Only the bar count changes, so the tempo and the reward still match the
    // catalogue entry the tests compare with.
    session::CatalogLevel level = catalog.levels.front();
    level.song.bars = 8;
    return level;
  }

  // Runs frames until the condition holds or the limit is reached. Reaching the limit is not
  // reported as a failure, so callers check the awaited state afterwards. The count-in check
  // multiplies the result by the frame length to get seconds.
  std::int64_t runUntil(const std::function<bool()>& condition, std::int64_t limit = 6000) {
    return engine.runHeadless(frame, limit, condition);
  }

  // Returns a value, so it cannot use a fatal assertion: a failed load is recorded as a test
  // failure and the caller goes on with default data.
  BattleSceneData sceneData() const {
    auto data = loadBattleSceneData(resources);
    EXPECT_TRUE(data) << data.error();
    return data ? *data : BattleSceneData{};
  }

  // Comes first because the preferences and the cache path lie inside it; it is therefore also the
  // last to be destroyed.
  platform::test::TempFolder folder;
  platform::Resources resources{{DOJO_SOURCE_DATA_DIR}};
  platform::Preferences preferences{folder / "preferences.db"};
  platform::HeadlessAudioDevice device;
  platform::Input input;
  session::LevelCatalog catalog;
  CatalogSongCache songs;
  platform::Engine engine;  // after what its scenes point at
  // Refers to the members above and so stays last. The scenes are registered with this same
  // object, and one test swaps its resources pointer to feed in other level sets.
  BattleServices services{engine, preferences, input, device.mixer(), &resources, folder / "cache"};
};

// Compares the assembled scene with the parsed scene data instead of fixed numbers, so retuning
// the data does not break the test.
TEST_F(BattleSceneTest, QuickBattleAssemblesFromTheSceneData) {
  const BattleSceneData data = sceneData();
  ASSERT_TRUE(startCatalogQuickBattle(services, songs, shortLevelOne()));
  // Starting the level only asks for the scene; this frame lets it become the active one. The
  // lookups below depend on it.
  engine.runFrame(frame);
  ASSERT_EQ(engine.scenes().activeScene().name(), session::SceneNames::quickBattle);

  const SpawnDirector* spawner = SpawnDirector::instance();
  const LevelDirector* director = LevelDirector::instance();
  const session::GameTuning* tuning = session::GameTuning::instance();
  const combat::StrikeRange* range = combat::StrikeRange::instance();
  // Fatal, because everything below dereferences these pointers.
  ASSERT_TRUE(spawner && director && tuning && range);

  // Kinds sharing a pool key fill one pool together, each copy the class its kind names.
  std::map<std::string, int> copies;
  // Two kinds under one key with counts 3 and 2 must give one pool of 5 copies.
  for (const EnemyKindData& kind : data.enemyKinds) copies[kind.key] += kind.count;
  // Together with the lookup of each key below, equal sizes also rule out a pool that no kind
  // asked for.
  ASSERT_EQ(spawner->pools.size(), copies.size());
  std::set<std::string> classesSeen;
  for (const auto& [key, count] : copies) {
    auto pool = spawner->pools.find(key);
    ASSERT_NE(pool, spawner->pools.end()) << key;
    EXPECT_EQ(pool->second.size(), static_cast<std::size_t>(count)) << key;
    for (const platform::Object* clone : pool->second) {
      // Searching backwards from position 0 can only match at the start, so a result of 0 means
      // the name begins with the key.
      EXPECT_EQ(clone->name().rfind(key, 0), 0u) << clone->name();
      const auto* enemy = clone->getComponent<combat::Enemy>();
      ASSERT_NE(enemy, nullptr);
      // Taken from the dereferenced pointer, so this is the class of the object itself and not the
      // base class it was looked up by.
      const std::string made = typeid(*enemy).name();
      classesSeen.insert(made);
      // Kinds that share a key may differ in health and speed, so a copy has to match one of them
      // in all three values, not a particular one.
      const bool matchesAKind = std::ranges::any_of(data.enemyKinds, [&](const EnemyKindData& kind) {
        return kind.key == key && kind.config.maxHealth == enemy->maxHealth &&
               kind.config.walkSpeed == enemy->walkSpeed;
      });
      EXPECT_TRUE(matchesAKind) << clone->name();
      EXPECT_TRUE(enemy->animator && enemy->animator->hasState("death_weapon3"));
    }
  }
  // Exact classes are compared, so a derived enemy does not count as the plain one: the scene data
  // has to hold at least one kind of each class listed here.
  for (const std::type_info* kind :
       {&typeid(combat::HitAndRunEnemy), &typeid(combat::SideSwitcher), &typeid(combat::ChargeProofEnemy),
        &typeid(combat::ChargeOnlyEnemy), &typeid(combat::PatternMiniboss), &typeid(combat::Enemy)})
    EXPECT_TRUE(classesSeen.contains(kind->name())) << kind->name();

  // The fighter, with its designer values and a pose for every move.
  const combat::PlayerFighter* fighter = combat::PlayerFighter::instance();
  ASSERT_NE(fighter, nullptr);
  EXPECT_EQ(fighter->config.strikeOffset, data.fighter.config.strikeOffset);
  EXPECT_EQ(fighter->config.chargeFill, data.fighter.config.chargeFill);
  EXPECT_EQ(fighter->maxHealth, data.fighter.config.maxHealth);
  ASSERT_TRUE(fighter->animator.has_value());
  for (const combat::MoveEntry& entry : combat::moveTable)
    EXPECT_TRUE(fighter->animator->hasState(entry.state)) << entry.state;
  // Right after assembly, before any move, the fighter stands in the first of its idle clips.
  EXPECT_EQ(fighter->animator->currentClip().name, fighter->idleClips[0].name);
  EXPECT_TRUE(!fighter->displays.scoreTexts.empty() && fighter->displays.missMarker && fighter->uiPulses &&
              fighter->cameraShake && fighter->discLauncher.container);
  EXPECT_TRUE(fighter->hurtSound && fighter->missSound && fighter->strikeSounds.firstSource &&
              fighter->strikeSounds.secondSource && fighter->strikeSounds.powerClipA);
  EXPECT_EQ(fighter->strikeSounds.handComboClips.size(), 5u);
  EXPECT_EQ(tuning->stunBeats, data.stunBeats);
  const session::CombatHooks& hooks = director->combat;
  // The director reaches the fighter through these callbacks. An empty one tests as false, so a
  // hook nobody connected shows up here and not in the middle of a fight.
  EXPECT_TRUE(hooks.fighterBeat && hooks.setFighterAnimationSpeed && hooks.setUpDownLocked &&
              hooks.playVictory && hooks.returnToIdle && hooks.reportWeaponKills && hooks.fighterScore &&
              hooks.damageTaken);
  EXPECT_EQ(spawner->maxActiveEnemies, data.maxActiveEnemies);
  EXPECT_EQ(spawner->pushBackBeats, data.pushBackBeats);
  EXPECT_EQ(tuning->enemySpeedMultiplier, data.enemySpeedMultiplier);
  EXPECT_EQ(range->fieldWidth, data.fieldWidth);
  EXPECT_EQ(range->leftReach, data.baseLeft);
  EXPECT_EQ(director->bpm, catalog.levels.front().bpm);
  EXPECT_NE(director->analyzer, nullptr);
  EXPECT_TRUE(director->spawner.beatStep && director->results.fillResults);
  const session::GameSession* game = session::GameSession::instance();
  EXPECT_TRUE(game->enemySet.has_value());
  // The fight reads the session's choices from the director's setup, taken at assembly.
  EXPECT_EQ(director->setup.levelName, game->levelName);
  EXPECT_EQ(director->setup.clip, game->track.clip);
  EXPECT_EQ(director->setup.enemySet, game->enemySet);
  EXPECT_EQ(director->setup.chunkSet, game->chunkSet);

  // The arena's camera effect rides on every camera of the rig, on the song's clock; the view
  // draws the active camera's under its interface, and without it the picture is clear.
  platform::Scene& scene = engine.scenes().activeScene();
  const platform::Object* cameras = scene.find("Cameras");
  platform::Object* stage = scene.find("Stage");
  // More than one camera is required, or the loop below could not show that the effect rides on
  // the whole rig.
  ASSERT_TRUE(cameras && stage && cameras->childCount() > 1);
  auto* view = stage->getComponent<frontend::BattleView>();
  ASSERT_TRUE(view && view->scenery && view->camera);
  for (std::size_t i = 0; i < cameras->childCount(); ++i) {
    const auto* effect = cameras->child(i).getComponent<frontend::ScreenEffect>();
    ASSERT_NE(effect, nullptr) << cameras->child(i).name();
    EXPECT_EQ(effect->effect, view->scenery->config().cameraEffect);
    EXPECT_TRUE(effect->onSongClock);
    EXPECT_FALSE(effect->drawsItself);
  }
  auto* active = view->camera->object().getComponent<frontend::ScreenEffect>();
  EXPECT_EQ(view->screenEffect(), active);
  // Three pictures isolate the effect: alone, the view with it, and the view without it. If the
  // effect alone takes 12 commands and the rest of the view 200, the view must give 212 with it
  // and 200 without.
  platform::DrawList weather, with, without;
  active->drawOver(weather);
  view->draw(with);
  active->setEnabled(false);
  view->draw(without);
  // Keeps the comparison below from passing with an effect that draws nothing, where the
  // difference and the count would both be 0.
  EXPECT_GT(weather.commands.size(), 0u);
  EXPECT_EQ(with.commands.size() - without.commands.size(), weather.commands.size());

  // The music bars wear the arena's look and stand behind its props.
  const auto* loader = stage->getComponent<ArenaLoader>();
  const platform::Object* barsObject = scene.find("StageBars");
  ASSERT_TRUE(loader && loader->arenaTemplate && barsObject);
  const frontend::BarLook& look = barsObject->getComponent<frontend::SpectrumBars>()->settings.look;
  EXPECT_EQ(look.barWidth, loader->arenaTemplate->bars.barWidth);
  EXPECT_EQ(look.colors, loader->arenaTemplate->bars.colors);
  EXPECT_EQ(look.useGradient, loader->arenaTemplate->bars.useGradient);
  int barsDrawn = 0;
  // The original callback is kept and called from the counting wrapper, so the bars are still
  // drawn. The wrapper refers to locals of this test, so the view must not draw once the test body
  // has ended.
  const auto drawBars = view->drawBehindProps;
  view->drawBehindProps = [&](platform::DrawList& list) {
    ++barsDrawn;
    drawBars(list);
  };
  platform::DrawList picture;
  view->draw(picture);
  EXPECT_EQ(barsDrawn, 1);
}

// Follows one run through its stages in order: count-in, warm-up, fight, victory banner, results.
// Each stage starts from the state the one before it left, so an early failure can bring later
// ones with it.
TEST_F(BattleSceneTest, LevelOneCountsInWarmsUpSpawnsOnTheBeatAndEnds) {
  const BattleSceneData data = sceneData();
  session::CatalogLevel level = shortLevelOne();
  // Set before the start, because the director takes the session's choices when the scene is
  // assembled.
  ensureGameSession(services).difficulty = session::Difficulty::Normal;
  ASSERT_TRUE(startCatalogQuickBattle(services, songs, level));
  engine.runFrame(frame);
  LevelDirector* director = LevelDirector::instance();
  SpawnDirector* spawner = SpawnDirector::instance();
  ASSERT_TRUE(director && spawner);
  // The HUD the display hooks and the level HUD write to.
  platform::Object& stage = *engine.scenes().activeScene().find("Stage");
  const frontend::BattleView& view = *stage.getComponent<frontend::BattleView>();
  const frontend::GameOverBanner& banner = stage.getComponent<BattleControls>()->banner;
  const platform::UiElement& gameOverPanel = *banner.panel;
  const platform::UiElement& resultsPanel = *stage.getComponent<session::ResultsPanel>()->view.panel;
  const frontend::LevelHud& levelHud = *stage.getComponent<frontend::LevelHud>();
  const frontend::IntroCountdown& countIn = *stage.getComponent<frontend::IntroCountdown>();

  // The timer starts only when the track is ready, so the count-in cannot be measured before this
  // wait is over.
  dojo::test::runFramesUntil([&] { engine.runFrame(frame); }, [&] { return director->timerRunning; });
  ASSERT_TRUE(director->timerRunning) << "the track never became ready";
  EXPECT_TRUE(director->introRunning);
  // The start pause: four beats counted in 4-3-2-1 on the beats, the beat counter at 0,
  // nothing spawned.
  std::vector<std::string> counted;
  // The condition runs once per frame and doubles as the observer: it checks the HUD and notes the
  // counter's text only when it changes, so a number shown for many frames is listed once.
  const double pauseSeconds = static_cast<double>(runUntil([&] {
                                // The empty test has to come first, as there is no last entry to
                                // compare with on the first frame.
                                if (counted.empty() || counted.back() != countIn.counter->text)
                                  counted.push_back(countIn.counter->text);
                                EXPECT_EQ(levelHud.beatCounterText->text, "0");
                                EXPECT_TRUE(countIn.panel->visible);
                                return !director->introRunning;
                              })) *
                              frame;
  // Four beats at 120 bpm, for example, last 4 * 60 / 120 = 2 seconds, which is 120 frames. Two
  // frames of slack allow for beats that fall between frames.
  EXPECT_NEAR(pauseSeconds, 4 * 60.0 / level.bpm, 2 * frame);
  // The go text is a fifth entry, already on the counter when the intro ends.
  EXPECT_EQ(counted, (std::vector<std::string>{"4", "3", "2", "1", data.hud.texts.countInGo}));
  EXPECT_EQ(director->beatCount, 0);
  EXPECT_TRUE(director->warmUpActive);
  // Allows the fade one second at most.
  runUntil([&] { return !countIn.panel->visible; }, 60);
  EXPECT_FALSE(countIn.panel->visible) << "the count-in panel fades out";

  // The warm-up, one accepted strike on each beat: its panel counts them, and no enemy moves
  // or appears meanwhile.
  int hits = 0;
  int lastBeat = director->beatCount;
  const platform::Text& warmUpText = *levelHud.warmUpText;
  EXPECT_EQ(warmUpText.text, "Strike on the beat: 0 / 6");
  // A strike is reported only in the frame where the beat count changed, so there is one per beat.
  // The extra frame run inside the condition lets the HUD take up the new count before it is read.
  // After the last hit the warm-up is over, and its text is no longer compared.
  runUntil([&] {
    if (director->beatCount != lastBeat) {
      lastBeat = director->beatCount;
      EXPECT_TRUE(director->isActionOnBeat());
      director->addWarmUpHit();
      ++hits;
      engine.runFrame(frame);
      if (director->warmUpActive) {
        EXPECT_EQ(warmUpText.text, "Strike on the beat: " + std::to_string(hits) + " / 6");
      }
    }
    EXPECT_EQ(spawner->activeEnemyCount, 0);
    return !director->warmUpActive;
  });
  EXPECT_EQ(hits, LevelDirector::warmUpHitsNeeded);

  // The fight: enemies arrive only on beat ticks and walk towards the fighter.
  std::set<const combat::Enemy*> seen;
  // Counts enemies first seen in a frame without a beat change. Pooled copies are known by
  // address, so one that returns after a defeat is not new and only its first appearance is
  // judged.
  int spawnsOffBeat = 0;
  float walked = 0;
  lastBeat = director->beatCount;
  runUntil([&] {
    // Has to be worked out before lastBeat is updated further down, or no frame would look like a
    // tick.
    const bool ticked = director->beatCount != lastBeat;
    for (const auto* list : {&spawner->leftEnemies, &spawner->rightEnemies}) {
      for (const combat::Enemy* enemy : *list) {
        if (seen.insert(enemy).second && !ticked) ++spawnsOffBeat;
      }
    }
    if (!spawner->leftEnemies.empty()) walked = std::max(walked, spawner->leftEnemies.back()->offset());
    lastBeat = director->beatCount;
    director->isActionOnBeat();  // keeps the combo from breaking: the stand-in never strikes
    // The wait can also end at the frame limit, which is why the panel is asserted again below.
    return gameOverPanel.visible;
  });
  EXPECT_GT(seen.size(), 3u);
  EXPECT_EQ(spawnsOffBeat, 0);
  EXPECT_GT(walked, -data.fieldWidth / 2) << "no left enemy walked in";

  // The song's end: field cleared, the victory banner, then the results with the reward.
  ASSERT_TRUE(gameOverPanel.visible);
  EXPECT_GE(director->songTime, director->songLength);
  // The level HUD: the whole song played, the last beat counted, the warm-up bar left full.
  EXPECT_EQ(levelHud.songProgressBar->fillAmount, 1);
  EXPECT_EQ(levelHud.beatCounterText->text, std::to_string(director->beatCount));
  EXPECT_EQ(levelHud.warmUpBar->fillAmount, 1);
  EXPECT_EQ(levelHud.multiplierText->text, "x" + std::to_string(director->multiplierLevel));
  EXPECT_FALSE(director->timerRunning);
  EXPECT_TRUE(spawner->leftEnemies.empty() && spawner->rightEnemies.empty());
  EXPECT_TRUE(banner.showsVictory());
  EXPECT_EQ(banner.title->picture, data.hud.victoryTitle);
  // The first of the end reasons belongs to a won level.
  EXPECT_EQ(banner.reasonText->text, data.hud.texts.endReasons[0]);
  EXPECT_FALSE(resultsPanel.visible);
  // About 156 frames, the cast dropping any fraction: long enough for the banner to give way to
  // the results.
  engine.runHeadless(frame, static_cast<std::int64_t>(2.6 / frame));
  EXPECT_TRUE(resultsPanel.visible);
  EXPECT_FALSE(gameOverPanel.visible);
  // The total equals a single level's reward only because the preferences live in this test's own
  // folder and start without earlier experience.
  EXPECT_EQ(session::ExperienceStore::instance()->getExp(), level.expReward);

  // The frame still draws with everything shown.
  platform::DrawList list;
  view.draw(list);
  EXPECT_GT(list.commands.size(), 50u);
}

// Two ways of stopping are told apart: the hold, by key or by button, and the pause menu. Both
// pause the director, but only one may be up at a time.
TEST_F(BattleSceneTest, TheHoldKeyAndThePauseButtonHoldEverythingAndTheMenuStaysApart) {
  const BattleSceneData data = sceneData();
  ASSERT_TRUE(startCatalogQuickBattle(services, songs, shortLevelOne()));
  engine.runFrame(frame);
  LevelDirector* director = LevelDirector::instance();
  ASSERT_NE(director, nullptr);
  // The steps expect a running fight, so the count-in has to be over first.
  dojo::test::runFramesUntil([&] { engine.runFrame(frame); }, [&] { return !director->introRunning; });
  ASSERT_FALSE(director->introRunning) << "the count-in never ended";
  platform::Object& stage = *engine.scenes().activeScene().find("Stage");
  frontend::BattleView& view = *stage.getComponent<frontend::BattleView>();
  const platform::UiElement* button = view.canvas().root().find("holdButton");
  const platform::UiElement* overlay = view.canvas().root().find("holdOverlay");
  ASSERT_TRUE(button && overlay && !button->children().empty());
  // The cast gives null if the button's first child is not a text, and the assertion below then
  // stops the test.
  const auto* label = dynamic_cast<const platform::Text*>(button->children().front().get());
  ASSERT_NE(label, nullptr);
  const platform::Rect r = button->screenRect();
  // The middle of the button: a left edge of 100 and a width of 40 give 120.
  const platform::Point onButton{r.x + r.w / 2, r.y + r.h / 2};

  using In = std::vector<platform::InputEvent>;
  const auto key = [](platform::KeyCode code) { return In{platform::KeyEvent{code, true}}; };
  // The pointer is moved before the press, so that it already stands on the button when the press
  // arrives.
  const In click{platform::PointerMoveEvent{onButton}, platform::PointerButtonEvent{0, true, onButton}};
  const In clickElsewhere{platform::PointerMoveEvent{{10, 400}},
                          platform::PointerButtonEvent{0, true, {10, 400}}};
  // One input and the state expected after it. A step may leave the fight held, in the menu or
  // running, but not held and in the menu together.
  struct Step {
    const char* what;
    In input;
    bool held, menu;
  };
  // In order: each step starts where the one before left the fight.
  const Step steps[] = {
      {"the hold key holds", key(BattleControls::holdKey), true, false},
      {"the restart key does nothing while held", key(platform::KeyCode::Return), true, false},
      {"the pause key lets go of the hold", key(platform::KeyCode::Escape), false, false},
      {"a press on the pause button holds", click, true, false},
      {"a press beside it changes nothing", clickElsewhere, true, false},
      {"a second press plays on", click, false, false},
      {"the pause key opens the menu", key(platform::KeyCode::Escape), false, true},
      {"no hold over the menu", click, false, true},
      {"the pause key closes the menu", key(platform::KeyCode::Escape), false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    input.beginFrame();
    // Events go in after the input frame is opened and before the engine frame that reacts to
    // them.
    for (const platform::InputEvent& event : step.input) input.apply(event);
    engine.runFrame(frame);
    // Everything pressed is let go again, so the next step's press is a new one.
    input.beginFrame();
    for (const platform::InputEvent& event : step.input) {
      // Gives null for pointer events, so only keys are released here; the mouse button is let go
      // below in every step, whether or not the step pressed it.
      if (const auto* pressed = std::get_if<platform::KeyEvent>(&event))
        input.apply(platform::KeyEvent{pressed->key, false});
    }
    input.apply(platform::PointerButtonEvent{0, false, onButton});
    // Sampled after the step has taken effect. The 20 frames that follow show whether the song
    // moves on: it must stand exactly still while held or in the menu, and must have advanced
    // otherwise.
    const float songTime = director->songTime;
    engine.runHeadless(frame, 20);
    const bool held = step.held;
    EXPECT_EQ(director->paused, held || step.menu);
    EXPECT_EQ(director->pauseMenuShown, step.menu);
    // Only the hold stops the engine's time. The menu pauses the director but leaves the scale at
    // 1.
    EXPECT_EQ(engine.time().timeScale(), held ? 0.0 : 1.0);
    EXPECT_EQ(overlay->visible, held);
    EXPECT_EQ(label->text, held ? data.hud.holdResumeText : data.hud.holdText);
    EXPECT_EQ(director->songTime == songTime, held || step.menu);
  }

  // A player who bound a fight key to P strikes with it instead.
  session::GameSession::instance()->leftKey = BattleControls::holdKey;
  // The last step left the fight running, so a press still taken as a hold would show up as a
  // pause.
  input.beginFrame();
  input.apply(platform::KeyEvent{BattleControls::holdKey, true});
  engine.runFrame(frame);
  EXPECT_FALSE(director->paused);
}

// Covers three ways for a level set to fail: no such file, XML that breaks off, and well-formed
// XML that names an enemy path expected to be unknown. Each must be refused with a message and
// leave the current scene in place.
TEST_F(BattleSceneTest, ABrokenLevelSetDoesNotStartTheLevel) {
  platform::test::TempFolder sets;
  // An output stream does not create folders, so the folder has to exist before the files are
  // written. Each stream is a temporary and is closed at the end of its statement, before the
  // files are read.
  std::filesystem::create_directories(sets / "LevelSets");
  std::ofstream(sets / "LevelSets" / "broken.xml") << "<EnemySet><mobLevels><MobLevel>";
  std::ofstream(sets / "LevelSets" / "unknown.xml")
      << "<EnemySet><mobLevels><MobLevel><difficultyId>0</difficultyId><chunks><Chunk><beatSpawns><BeatSpawn>"
         "<entries><SpawnEntry><path>Enemies/Dragon</path></SpawnEntry></entries>"
         "</BeatSpawn></beatSpawns></Chunk></chunks></MobLevel></mobLevels></EnemySet>";
  // The shipped data folder stays in the list so that everything except the bad sets is still
  // found. This object is local, so the services must point back at the fixture's resources before
  // it goes away.
  platform::Resources withSets{{sets.path(), DOJO_SOURCE_DATA_DIR}};
  services.resources = &withSets;

  const std::string before = engine.scenes().activeScene().name();
  for (const char* file : {"missing.xml", "broken.xml", "unknown.xml"}) {
    session::CatalogLevel level = shortLevelOne();
    level.enemySetFile = file;
    const platform::Status started = startCatalogQuickBattle(services, songs, level);
    EXPECT_FALSE(started) << file;
    EXPECT_FALSE(started.error().empty()) << file;
    // A few frames give a scene change time to happen; without them the name check would pass even
    // if one had been requested.
    engine.runHeadless(frame, 3);
    EXPECT_EQ(engine.scenes().activeScene().name(), before) << file;
    EXPECT_EQ(LevelDirector::instance(), nullptr) << file;
  }
  // The game goes on: a sound level still starts afterwards.
  services.resources = &resources;
  EXPECT_TRUE(startCatalogQuickBattle(services, songs, shortLevelOne()));
}

// Each case spoils one spot in the shipped scene text and expects an error that names it, so
// someone editing the data learns where to look.
TEST(BattleSceneData, BadFieldsAreNamed) {
  platform::Resources resources{{DOJO_SOURCE_DATA_DIR}};
  auto text = resources.loadText("scenes/Battle");
  ASSERT_TRUE(text);
  // The untouched text has to parse first; otherwise the failures below could come from something
  // other than the edits.
  ASSERT_TRUE(parseBattleSceneData(*text)) << parseBattleSceneData(*text).error();

  // Text to find, its replacement, and a part of the error message that must appear. An empty
  // replacement removes the field.
  struct Case {
    std::string from, to, named;
  };
  // The edits cover wrong types, missing fields, broken JSON, unknown names, values out of range,
  // such as a band of 1.5 where a share of the width is wanted, and values that contradict each
  // other.
  const Case cases[] = {
      {"\"maxActiveEnemies\": 14", "\"maxActiveEnemies\": \"many\"", "spawner.maxActiveEnemies"},
      {"\"stageWidth\": 1500,", "", "strikeRange.stageWidth"},
      {"\"normalColor\": \"#3fd0ff40\"", "\"normalColor\": \"#3fd0zz40\"", "strikeRange.normalColor"},
      {"\"tuning\": {", "\"tuning\": [", "JSON"},
      {"\"songProgressBar\": [340, 22, 600, 10]", "\"songProgressBar\": [340, 22]",
       "hud.rects.songProgressBar"},
      {"\"maxHealth\": 8,", "\"maxHealth\": 4,", "a pattern miniboss needs maxHealth 5"},
      {"\"switchPlan\": [true, false]", "\"switchPlan\": [true]", "a switchPlan entry per non-lethal hit"},
      {"\"death\": {\"length\": 1.0, \"loop\": false},", "", "fighter.animations.death is missing"},
      {"\"fade_in\": {\"length\": 0.25, \"loop\": false}", "\"fade\": {\"length\": 0.25, \"loop\": false}",
       "animations.fade_in is missing"},
      {"\"variant\": \"chargeOnly\"", "\"variant\": \"chargeless\"", "is not a variant"},
      {"\"offBeatMs\": 120", "\"offBeatMs\": 0", "timing: offBeatMs"},
      {"\"early\": \"timing_early\",", "", "timing.early is missing"},
      {"\"victorySide\": \"banner/victorySide\"", "\"victorySide\": \"banner/trophy\"",
       "\"banner/trophy\" is not a banner picture"},
      {"\"healthLost\": \"end_health_lost\",", "", "hud.texts.endReasons.healthLost is missing"},
      {"\"followRate\": 4, ", "", "view.camera.followRate is missing"},
      {"\"followRate\": 4", "\"followRate\": 0", "view.camera.followRate must be above 0"},
      {"\"band\": 0.6", "\"band\": 1.5", "view.camera.band is a share of the picture's width"},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps the edits from piling up.
    std::string changed = *text;
    // Finds the first occurrence only, so a search text has to be long enough to hit the intended
    // field. The assertion below fails when the scene data has changed and the case no longer fits
    // it.
    const auto at = changed.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    changed.replace(at, c.from.size(), c.to);
    auto parsed = parseBattleSceneData(changed);
    ASSERT_FALSE(parsed) << c.from;
    // Only a part of the message is compared, so its wording may change as long as it still names
    // the field or the rule.
    EXPECT_NE(parsed.error().find(c.named), std::string::npos) << parsed.error();
  }
}

}  // namespace
}  // namespace dojo::app
