/*
 * Assembles the Battle scene and starts a catalog level in it. assembleBattle creates the objects
 * and components, hands them references to one another, and uses the bind functions to fill the
 * director's hooks, through which beats, results and display changes reach the interface, spawner
 * and fighter. Hooks capture components that exist when they are bound; the others are looked up
 * with instance() on each call and skipped when absent. The object with the director, tuning and
 * spawner stays inactive until the wiring is done. The level itself travels in the GameSession:
 * startCatalogQuickBattle fills it, and the assembly reads it later.
 */
#include "app/BattleScene.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/RhythmAnalyzer.h"
#include "analysis/RhythmEventProvider.h"
#include "app/AbilityAssembly.h"
#include "app/ArenaLoader.h"
#include "app/BattleCallouts.h"
#include "app/BattleControls.h"
#include "app/BattleHud.h"
#include "app/BattleSceneData.h"
#include "app/BattleStage.h"
#include "app/CatalogSongCache.h"
#include "app/EnemyPools.h"
#include "app/FighterAssembly.h"
#include "app/ReplaySaveDialog.h"
#include "app/StageBars.h"
#include "combat/AbilityManager.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "frontend/BattleView.h"
#include "frontend/CountInDancer.h"
#include "frontend/DifficultyText.h"
#include "frontend/IntroCountdown.h"
#include "frontend/LeaderboardList.h"
#include "frontend/LevelHud.h"
#include "frontend/LocalizationManager.h"
#include "frontend/ResultsScreen.h"
#include "frontend/ScreenDistortion.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/MixerGroup.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/objects/Template.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "session/CustomScoreSubmission.h"
#include "session/ExperienceReward.h"
#include "session/ExperienceStore.h"
#include "session/GameSession.h"
#include "session/GameTuning.h"
#include "session/KeyBindings.h"
#include "session/LeaderboardPlace.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/LocalLeaderboard.h"
#include "session/ReplaySpeed.h"
#include "session/ResultsPanel.h"
#include "session/RunSummary.h"
#include "synth/CombatSounds.h"
#include "synth/MetronomeClick.h"

namespace dojo::app {

namespace {

using session::GameSession;
using session::LevelDirector;

// An unset pointer in the services stands for the shared resources, so callers get a usable
// reference either way.
const platform::Resources& resourcesOf(const BattleServices& services) {
  return services.resources != nullptr ? *services.resources : platform::Resources::shared();
}

// The panel, preferences and board are captured by reference and must live as long as the hooks
// can be called. The experience store is looked up on each call instead, so a missing store merely
// skips the step.
void bindResults(LevelDirector& director, session::ResultsPanel& panel, platform::Preferences& preferences,
                 frontend::LeaderboardList& board) {
  session::ResultsHooks& hooks = director.results;
  hooks.reportStat = [](session::StatKind kind, int count) {
    if (auto* store = session::ExperienceStore::instance()) store->reportStat(kind, count);
  };
  hooks.currentExp = [] {
    // Without a store the total reads as 0, which the caller cannot tell from a player who has
    // earned nothing.
    const auto* store = session::ExperienceStore::instance();
    return store != nullptr ? store->getExp() : 0;
  };
  hooks.rewardExperience = [](const session::RunSummary& run) {
    if (auto* store = session::ExperienceStore::instance()) session::rewardExperience(*store, run);
  };
  hooks.submitCustomScore = [](const session::RunSummary& run) {
    session::CustomScoreSubmission entry = session::submitCustomScore(run);
    GameSession* game = GameSession::instance();
    // The submission may name a leaderboard for the session. If it does not, the session keeps the
    // name it has; the entry goes back to the director in both cases.
    if (game != nullptr && entry.sessionLeaderboardName)
      game->leaderboardName = *entry.sessionLeaderboardName;
    return entry;
  };
  hooks.submitLocalScore = [&panel] { panel.submitLocalScore(); };
  // This hook belongs to the panel, not to the director. The new row and the board's line count
  // both go to leaderboardPlaces, so the choice of places can depend on which row is new and on
  // how many lines there are.
  panel.showLocalLeaderboard = [&preferences, &board](const std::string& levelName,
                                                      std::optional<std::size_t> newRow) {
    // Read from the preferences on every call, so the board shows the list as stored at that
    // moment, including a score stored just before.
    auto rows = session::readLocalLeaderboard(preferences, levelName);
    // A stored list that cannot be read shows as empty; storing into it says why.
    board.show(rows ? session::leaderboardPlaces(*rows, newRow, board.lineCount())
                    : std::vector<session::LeaderboardPlace>{});
  };
  // The panel is shown first, then filled, and the name entry opens last, once the run's figures
  // and the rank are in place. Without a store the rank is left as it was.
  hooks.fillResults = [&panel](const session::RunSummary& run) {
    panel.show();
    panel.fillResults(run);
    if (const auto* store = session::ExperienceStore::instance()) panel.showRank(store->getExp());
    panel.openNameEntry(run);
  };
  hooks.startRankUp = [&panel](int startExp, int endExp) { panel.startRankUp(startExp, endExp); };
}

// Controls are captured as pointer copies taken out of hud, because hud is a local of
// assembleBattle and is gone by the time the hooks run; capturing hud itself by reference would
// leave them dangling. The canvas, banner and distortion are captured by reference and belong to
// stage components.
void bindDisplay(LevelDirector& director, const BattleHud& hud, const HudLayout& layout,
                 platform::UiCanvas& canvas, frontend::GameOverBanner& banner,
                 frontend::ScreenDistortion& distortion) {
  session::DirectorDisplay& display = director.display;
  display.showWarmUpPanel = [panel = hud.warmUpPanel] { panel->show(); };
  display.hideWarmUpPanel = [panel = hud.warmUpPanel] { panel->hide(); };
  display.showComboLost = [popup = hud.comboLostPopup] { popup->show(); };
  display.showBlastbeatBanner = [blastbeat = hud.blastbeatBanner] { blastbeat->show(); };
  // The menu opens with its first item focused, so Return and the pad's south button use it.
  display.showPauseMenu = [menu = hud.pauseMenu, first = hud.firstPauseButton, &canvas] {
    menu->show();
    canvas.setSelected(first);
  };
  // The two texts are copied into the closure, since the layout is part of the scene data that the
  // scene builder drops once assembly ends. The label names what a press would do next: resume
  // while paused, hold while running.
  display.togglePauseButton = [label = hud.holdLabel, hold = layout.holdText, resume = layout.holdResumeText](
                                  bool paused) { label->text = paused ? resume : hold; };
  display.hidePauseMenu = [menu = hud.pauseMenu, &canvas] {
    menu->hide();
    // Clears the selection along with the menu, so that no item of a hidden menu keeps the focus
    // during the fight.
    canvas.setSelected(nullptr);
  };
  display.showGameOver = [&banner](session::RunEndReason reason) { banner.show(reason); };
  display.hideGameOver = [&banner] { banner.hide(); };
  // Makes the panel visible and no more; its contents arrive through the fillResults hook set in
  // bindResults.
  display.showResults = [panel = hud.results.panel] { panel->show(); };
  display.hideResults = [panel = hud.results.panel] { panel->hide(); };
  display.showNameEntry = [panel = hud.results.nameEntryPanel] { panel->show(); };
  display.setDistortion = [&distortion](float strength) { distortion.strength = strength; };
  display.showReplayPanel = [panel = hud.replayPanel] { panel->show(); };
}

// The spawner is added to the director's object after this function has run, so there is nothing
// to capture yet. Each hook therefore looks it up when called and does nothing if there is none.
void bindSpawner(LevelDirector& director) {
  session::SpawnHooks& hooks = director.spawner;
  using combat::SpawnDirector;
  hooks.setSpawnState = [](bool stopped, bool onlySpawn) {
    if (auto* spawner = SpawnDirector::instance()) spawner->setSpawnState(stopped, onlySpawn);
  };
  hooks.beatStep = [] {
    if (auto* spawner = SpawnDirector::instance()) spawner->beatStep();
  };
  hooks.nextSequenceChunk = [] {
    if (auto* spawner = SpawnDirector::instance()) spawner->nextSequenceChunk();
  };
  hooks.chooseChunkByMagnitude = [] {
    if (auto* spawner = SpawnDirector::instance()) spawner->chooseChunkByMagnitude();
  };
  hooks.clearField = [] {
    if (auto* spawner = SpawnDirector::instance()) spawner->clearField();
  };
}

// The fighter is captured by reference, so it has to be built before this runs and outlive the
// director's calls. The strike range and the abilities are looked up on each call.
void bindCombat(LevelDirector& director, combat::PlayerFighter& fighter) {
  session::CombatHooks& hooks = director.combat;
  hooks.strikeRangeBeat = [] {
    if (auto* range = combat::StrikeRange::instance()) range->abilityBeat();
  };
  hooks.fighterBeat = [&fighter] { fighter.onBeat(); };
  hooks.setFighterAnimationSpeed = [&fighter](float speed) { fighter.setAnimationSpeed(speed); };
  // The warm-up asks for strikes: charges and reach wait until it is over.
  hooks.setUpDownLocked = [&fighter](bool locked) { fighter.upLocked = fighter.downLocked = locked; };
  hooks.playVictory = [&fighter] { fighter.playVictory(); };
  hooks.returnToIdle = [&fighter] { fighter.returnToIdle(); };
  hooks.reportWeaponKills = [&fighter] { fighter.reportWeaponKills(); };
  // Read when the director asks, so it gets the score as it stands then, not as it was at binding.
  hooks.fighterScore = [&fighter] { return fighter.score; };
  hooks.damageTaken = [&fighter] { return fighter.damageTaken; };
  // The director asks for them after the fighter and the strike range took their start values
  // (their objects start before the director's) and, on a restart, after both were reset.
  hooks.prepareAbilities = [] {
    if (auto* abilities = combat::AbilityManager::instance()) abilities->prepareLevel();
  };
  // Takes the value prepareAbilities has now, so that hook must be assigned first. A restart
  // thereby prepares the abilities just as the first start does.
  hooks.resetAbilities = hooks.prepareAbilities;
  hooks.abilitiesBeat = [] {
    if (auto* abilities = combat::AbilityManager::instance()) abilities->onBeat();
  };
}

}  // namespace

// Components and hooks keep references to the services, which must outlive the scene. The scene
// data may be gone right after this call, as it is in registerBattleScenes, so closures copy the
// texts they need from it.
void assembleBattle(platform::Scene& scene, BattleServices& services, const BattleSceneData& data) {
  // A store that already exists is kept, so there are never two of them side by side because of
  // this function.
  if (session::ExperienceStore::instance() == nullptr)
    scene.createObject("Experience").addComponent<session::ExperienceStore>(services.preferences);
  // The replay choice near the end of this function and the hooks in bindCombat find the manager
  // through instance() and silently skip their work when there is none, so it is ensured up front.
  ensureAbilityManager(scene, services.preferences, resourcesOf(services));

  GameSession* game = GameSession::instance();
  // A missing session is allowed: the scene is still built, but without key bindings, level title,
  // level setup or replay.
  if (game != nullptr) {
    // The stored bindings go into the session first and from there to the touch controls; the
    // other way round, the controls would get the session's earlier bindings.
    session::loadKeyBindings(services.preferences, *game);
    if (services.touchControls != nullptr) session::applyKeyBindings(*game, *services.touchControls);
  }

  // The stage: drawing, interface, results, distortion and keys.
  platform::Object& stage = scene.createObject("Stage");
  // Created first because its canvas and effects are handed to much of what follows.
  auto& view = stage.addComponent<frontend::BattleView>(data.view, &services.input);
  assembleCameraRig(scene, services, data, view);
  auto& controls = stage.addComponent<BattleControls>(services.input, services.touchControls);
  const PulseTargets pulses = addPulseImages(view.canvas().root(), data.stageBars);
  auto& saveDialog = stage.addComponent<ReplaySaveDialog>();
  // A replay records the abilities the run had on, and plays with those, not the shop's.
  saveDialog.abilities = [] {
    // The names are fetched when the dialog asks, not now, so they are those applied by then;
    // without a manager the list is empty.
    const auto* abilities = combat::AbilityManager::instance();
    return abilities != nullptr ? abilities->appliedNames : std::vector<std::string>{};
  };
  // The dialog and the controls must exist before the interface, as its buttons call them. The
  // controls they need from it are filled in afterwards, which is why the wiring goes both ways.
  const BattleHud hud =
      buildBattleHud(view.canvas().root(), data.hud, [&controls, &saveDialog](const std::string& action) {
        // The dialog is offered each action first; one it does not take, shown by a false result,
        // goes on to the controls.
        if (!saveDialog.act(action)) controls.act(action);
      });
  saveDialog.view = hud.saveDialog;
  saveDialog.canvas = &view.canvas();
  saveDialog.resultsFocus = hud.firstResultsButton;
  saveDialog.failedText = data.hud.texts.saveDialogFailed;
  saveDialog.gameDataFolder = platform::DataFolders::current().gameData;
  // Submitting the field saves directly. The submitted text is ignored here, since the dialog
  // holds the same field in its view.
  hud.saveDialog.input->onSubmit = [&saveDialog](const std::string&) { saveDialog.save(); };
  combat::PlayerFighter& fighter =
      buildFighter(scene, data, hud.fighter, services.mixer, services.touchControls);
  assembleArena(scene, services, view, fighter);
  platform::Object& enemies = scene.createObject("Enemies");
  auto& panel = stage.addComponent<session::ResultsPanel>(services.preferences);
  panel.view = hud.results;
  panel.victoryColor = data.hud.victoryColor;
  panel.defeatColor = data.hud.defeatColor;
  panel.timingTexts = data.view.timing.texts;
  panel.rankText = frontend::LocalizationManager::getText("results_rank");
  // The enum's numeric value is the index, so difficultyNames needs a place for the highest one;
  // at() throws if it has none instead of writing past the end.
  for (const auto& [difficulty, name] : platform::EnumNames<session::Difficulty>::values)
    panel.difficultyNames.at(static_cast<std::size_t>(difficulty)) = frontend::difficultyText(difficulty);
  // Registered under the panel's own rankUpState name and length, so the state is there before the
  // startRankUp hook can be called.
  panel.animator.addState(
      {std::string(session::ResultsPanel::rankUpState),
       {std::string(session::ResultsPanel::rankUpState), session::ResultsPanel::rankUpSeconds, false},
       ""});
  auto& levelHud = stage.addComponent<frontend::LevelHud>();
  levelHud.songProgressBar = hud.songProgressBar;
  levelHud.beatCounterText = hud.beatCounterText;
  levelHud.comboBar = hud.comboBar;
  levelHud.multiplierText = hud.multiplierText;
  levelHud.warmUpBar = hud.warmUpBar;
  levelHud.warmUpText = hud.warmUpText;
  levelHud.warmUpFormat = data.hud.warmUpText;
  levelHud.difficultyText = hud.difficultyText;
  auto& countIn = stage.addComponent<frontend::IntroCountdown>();
  countIn.panel = hud.countInPanel;
  countIn.counter = hud.countInNumber;
  countIn.goText = data.hud.texts.countInGo;
  // The countdown gets a pointer to each dancer's animator, not a copy, so the dancers must stay
  // alive while it runs. The reference tempo is read once, here.
  for (frontend::CountInDancer* dancer : hud.countInDancers)
    countIn.dancers.push_back({&dancer->animator, dancer->referenceBpm()});
  auto& resultsScreen = stage.addComponent<frontend::ResultsScreen>();
  resultsScreen.canvas = &view.canvas();
  resultsScreen.panel = &panel;
  resultsScreen.reasonText = hud.resultsReason;
  resultsScreen.firstButton = hud.firstResultsButton;
  resultsScreen.nameInput = hud.results.nameInput;
  resultsScreen.reasonTexts = data.hud.texts.endReasons;
  resultsScreen.victoryColor = data.hud.victoryColor;
  resultsScreen.defeatColor = data.hud.defeatColor;
  auto& distortion = stage.addComponent<frontend::ScreenDistortion>();
  distortion.effects = &view.effects();
  // The banner is a member of the controls and must be taken by reference: the display hooks bound
  // below call this same object, and a copy would leave the controls' own banner unfilled.
  frontend::GameOverBanner& banner = controls.banner;
  banner.panel = hud.gameOverPanel;
  banner.title = hud.bannerTitle;
  banner.leftSide = hud.bannerLeft;
  banner.rightSide = hud.bannerRight;
  banner.reasonText = hud.gameOverReason;
  banner.victoryTitle = data.hud.victoryTitle;
  banner.victorySide = data.hud.victorySide;
  banner.defeatTitle = data.hud.defeatTitle;
  banner.defeatSide = data.hud.defeatSide;
  banner.victoryCaption = data.hud.texts.victoryCaption;
  banner.defeatCaption = data.hud.texts.defeatCaption;
  banner.victoryColor = data.hud.victoryColor;
  banner.defeatColor = data.hud.defeatColor;
  banner.trim = data.hud.accentSecondary;
  banner.reasonTexts = data.hud.texts.endReasons;
  controls.pauseMenu = hud.pauseMenu;
  controls.holdButton = hud.holdButton;
  controls.canvas = &view.canvas();
  view.canvas().defaultSelected = hud.firstPauseButton;
  // The spawner is given the same object as its container further down. The two must match, or the
  // view would look for enemies where the spawner does not put them.
  view.enemyContainer = &enemies;
  // The director's display hooks show the combo popup and the blastbeat banner but have no
  // counterpart that hides them, so the view takes them down after the layout's number of seconds.
  // The miss marker is treated alike.
  view.hideAfter(hud.comboLostPopup, data.hud.comboLostSeconds);
  view.hideAfter(hud.blastbeatBanner, data.hud.blastbeatSeconds);
  view.hideAfter(hud.fighter.missMarker, data.hud.missSeconds);
  // The title is optional in the interface, hence the null check. A level without a description
  // shows its name.
  if (game != nullptr && hud.levelTitle != nullptr)
    hud.levelTitle->text = game->levelDescription.empty() ? game->levelName : game->levelDescription;

  // The metronome: a click on its own source, played by the director on every beat tick.
  platform::Object& metronomeObject = scene.createObject("Metronome");
  platform::AudioSource& metronome =
      metronomeObject.addComponent<platform::AudioSourceComponent>(services.mixer).source();
  // Rendered at the mixer's own sample rate, so the click keeps its pitch and length without
  // conversion.
  metronome.setClip(std::make_shared<const platform::AudioClip>(
      synth::metronomeClick(data.metronomeFrequency, data.metronomeSeconds, services.mixer.sampleRate())));
  // Puts the click under the effects volume, apart from the song, so either can be turned down
  // alone.
  metronome.setOutputGroup(platform::MixerGroup::Effects);
  metronome.setVolume(data.metronomeVolume);

  // The director's object: music, analyzer, director, tuning and spawner. Built inactive so
  // every reference is in place before any of them wakes.
  platform::Object& directors = scene.createObject("Director");
  directors.setActive(false);
  // The level's song plays through the Music group, so the music volume holds in the fight.
  platform::AudioSource& music =
      directors.addComponent<platform::AudioSourceComponent>(services.mixer).source();
  music.setOutputGroup(platform::MixerGroup::Music);
  if (services.musicBars) {
    // The bars wear the arena's look; the plain stage keeps the scene data's.
    const auto* loader = stage.getComponent<ArenaLoader>();
    // Points into the template the loader holds, so it is valid only as long as that template;
    // null means there is no arena look to wear.
    const frontend::BarLook* look =
        loader != nullptr && loader->arenaTemplate ? &loader->arenaTemplate->bars : nullptr;
    buildStageBars(scene, data.stageBars, services.mixer, music, view, pulses, look);
  }
  buildFighterCallouts(scene, data.callouts, view);
  auto& analyzer = directors.addComponent<analysis::RhythmAnalyzer>();
  // With an empty path the analyzer keeps whatever cache setting it came with.
  if (!services.analysisCache.empty()) analyzer.setCacheFolder(services.analysisCache);
  // The detected beats the director keeps a custom track's clock in step with.
  directors.addComponent<analysis::RhythmEventProvider>();
  auto& director = directors.addComponent<LevelDirector>();
  // The setup is taken from the session once, here, so the session must describe the level before
  // the scene is assembled.
  if (game != nullptr) director.setup = game->levelSetup();
  director.preferences = &services.preferences;
  director.input = &services.input;
  director.mixer = &services.mixer;
  director.metronome = &metronome;
  bindDisplay(director, hud, data.hud, view.canvas(), banner, distortion);
  bindSpawner(director);
  // The board is dereferenced without a check, so the interface must always provide one.
  bindResults(director, panel, services.preferences, *hud.leaderboard);
  bindCombat(director, fighter);
  // Return (or the pad's south button) in the name field stores the name; leaving the field
  // otherwise stores nothing, so the entry stays open.
  hud.results.nameInput->onSubmit = [](const std::string&) {
    // Goes through the director instead of calling the panel; bindResults gave the director a hook
    // that leads on to the panel's submitLocalScore.
    if (auto* d = LevelDirector::instance()) d->submitLocalScore();
  };

  auto& tuning = directors.addComponent<session::GameTuning>();
  tuning.enemySpeedMultiplier = data.enemySpeedMultiplier;
  tuning.parrySlowBeats = data.parrySlowBeats;
  tuning.missSlowBeats = data.missSlowBeats;
  tuning.stunBeats = data.stunBeats;

  auto& spawner = directors.addComponent<combat::SpawnDirector>();
  spawner.enemyContainer = &enemies;
  spawner.maxActiveEnemies = data.maxActiveEnemies;
  spawner.parrySlowFactor = data.parrySlowFactor;
  spawner.missSlowFactor = data.missSlowFactor;
  spawner.pushBackBeats = data.pushBackBeats;
  // The reverse of bindSpawner: here the spawner asks the director. An empty result means that no
  // average is available, which is not the same as an average of 0.
  spawner.averageMagnitudeAhead = [] {
    const LevelDirector* d = LevelDirector::instance();
    return d != nullptr ? d->averageMagnitudeAhead() : std::nullopt;
  };
  spawner.display.showDifficulty = [text = hud.intensityText, format = data.hud.texts.intensity](int id) {
    // Works on a copy so that the kept format still has its placeholder at the next call. With a
    // format of "Wave {level}" and id 3 the text becomes "Wave 3"; a format without the
    // placeholder is shown unchanged, and only its first occurrence is replaced.
    std::string shown = format;
    if (const auto at = shown.find("{level}"); at != std::string::npos)
      shown.replace(at, std::string_view("{level}").size(), std::to_string(id));
    text->text = std::move(shown);
  };
  spawner.display.showPauseOverlay = [overlay = hud.holdOverlay] { overlay->show(); };
  spawner.display.hidePauseOverlay = [overlay = hud.holdOverlay] { overlay->hide(); };
  spawner.poolSpecs = enemyPoolSpecs(data.enemyKinds, data.animations);
  // A replay passes the recorded names, even if that list is empty; an ordinary fight passes no
  // list at all. The difference matters, since an empty list is still a value. This is settled
  // before the director wakes and can ask for the abilities.
  if (auto* abilities = combat::AbilityManager::instance(); abilities != nullptr && game != nullptr)
    abilities->playReplayAbilities(
        game->isReplay && game->replayToPlay
            ? std::optional<std::vector<std::string>>(game->replayToPlay->abilities)
            : std::nullopt);
  // Both the flag and a record are needed; with the flag alone the fight runs as an ordinary one.
  if (game != nullptr && game->isReplay && game->replayToPlay) {
    // The fight plays the record back instead of the beat clock's spawns and the player's keys.
    std::shared_ptr<const session::RecordedRun> run = game->replayToPlay;
    // The closure holds its own share of the record, so the actions stay available even if the
    // session lets go of it during the fight.
    fighter.actionsToReplay = [run] { return run->actions; };
    spawner.recordedSpawns = run->spawns;
    spawner.recordedPatterns = run->patterns;
    director.replayBlastbeatTime = run->blastbeatTime;
    auto& speed = stage.addComponent<session::ReplaySpeed>(&services.input);
    speed.showSpeed = [label = hud.replayText, format = data.hud.texts.replayPanel](float value) {
      std::string shown = format;
      // Half speed has its own sign because the cast drops the fraction: 2.0 shows as 2, but 0.5
      // would show as 0. Comparing with == works here, as 0.5 is exact in a float. Another
      // fractional speed, such as 1.5, would show as 1.
      if (const auto at = shown.find("{speed}"); at != std::string::npos)
        shown.replace(at, std::string_view("{speed}").size(),
                      value == 0.5f ? "\u00bd" : std::to_string(static_cast<int>(value)));
      label->text = std::move(shown);
    };
    // Set after showSpeed, so that a label update caused by this first speed already has its
    // callback.
    speed.setSpeed(game->replaySpeed);
  }
  // Must stay the last step: anything the director, tuning or spawner needs when waking has to be
  // set above it.
  directors.setActive(true);
}

// One builder serves both scene names. It keeps a reference to the services and runs whenever
// either scene is built, so the services must outlive the registration.
void registerBattleScenes(BattleServices& services) {
  auto build = [&services](platform::Scene& scene) {
    // Loaded anew for each build and dropped when the builder returns. On failure the error is
    // logged and the scene stays without the battle's objects.
    auto data = loadBattleSceneData(resourcesOf(services));
    if (!data) {
      platform::log::error("The Battle scene cannot be built: " + data.error());
      return;
    }
    assembleBattle(scene, services, *data);
  };
  platform::SceneManager& scenes = services.engine.scenes();
  scenes.registerScene(std::string(GameSession::battleScene), {build});
  scenes.registerScene(std::string(GameSession::quickBattleScene), {build});
}

// Returns the existing session or adds one to the active scene. What is written to it reaches the
// battle only if it is still there when assembleBattle looks it up.
GameSession& ensureGameSession(BattleServices& services) {
  if (GameSession* game = GameSession::instance()) return *game;
  return services.engine.scenes().activeScene().createObject("GameSession").addComponent<GameSession>();
}

// Returns the first failure, whether from the scene data, the enemy and chunk sets or the start
// itself. The session's difficulty must be chosen beforehand, and an empty arena name means the
// level's own.
platform::Status startCatalogQuickBattle(BattleServices& services, CatalogSongCache& songs,
                                         const session::CatalogLevel& level, std::string_view arena) {
  // The loaded data is thrown away; this is a check made early, because the scene builder can only
  // log a failure, while here the caller still gets it back.
  if (auto data = loadBattleSceneData(resourcesOf(services)); !data) {
    platform::log::error("The level does not start: " + data.error());
    return data.failed();
  }
  // The fighter's sounds are rendered once per run of the game, on first use: here, on another
  // core while this one renders the level's song. Assembling the scene waits for them.
  const auto combatSoundsReady = std::async(std::launch::async, [] { synth::combatSounds(); });
  GameSession* game = &ensureGameSession(services);
  game->resources = services.resources;
  // Whether it is a replay the caller decided (startReplay sets it, the menus clear it).
  game->isCustomTrack = game->isTournament = false;
  // The enemy set depends on the difficulty now in the session. This comes before the level's
  // names are written, so a failed load leaves those as they were, though the resources and the
  // two flags have already changed.
  if (auto loaded = game->loadSets(level.enemySetFileFor(game->difficulty), level.chunkSetFile); !loaded)
    return loaded;
  game->levelName = level.levelName;
  // An empty description is acceptable, as assembleBattle then shows the level name.
  game->levelDescription = frontend::LocalizationManager::getText(level.title, "Levels");
  game->leaderboardName = level.leaderboardName;
  game->expReward = level.expReward;
  game->arenaName = arena.empty() ? level.arenaName : std::string(arena);
  // The clip is fetched while the combat sounds may still be rendering. The future from std::async
  // waits in its destructor, so this function does not return, even after a failed set load, until
  // they are done; without the named variable the wait would come at once and nothing would run in
  // parallel.
  return game->startQuickBattle(songs.clipFor(level), level.bpm);
}

}  // namespace dojo::app
