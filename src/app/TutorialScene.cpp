/*
 * Builds the tutorial as an ordinary fight with lessons laid over it, and starts it from the menu.
 * startTutorial checks the data and fills in the game session before it loads the scene; the
 * registered builder then reads the data again, assembles the fight, turns off its level content
 * and adds the hint panels and the tutorial director. The director, the panels and the fight's
 * controls are joined by plain pointers and callbacks, so they rely on living in the same scene.
 * The services are held by reference throughout and must outlive it.
 */
#include "app/TutorialScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/BattleControls.h"
#include "app/BattleScene.h"
#include "app/BattleSceneData.h"
#include "app/CatalogSongCache.h"
#include "app/TutorialSceneData.h"
#include "combat/PlayerFighter.h"
#include "frontend/BattleView.h"
#include "frontend/KeyNameText.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuTheme.h"
#include "frontend/TextTemplate.h"
#include "frontend/TutorialDemonstration.h"
#include "frontend/TutorialDirector.h"
#include "platform/helpers/Log.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "session/GameSession.h"
#include "session/LevelCatalog.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

using platform::TouchAction;
using platform::UiElement;

// The services may bring their own resources; without them the shared ones are read.
const platform::Resources& resourcesOf(const BattleServices& services) {
  return services.resources != nullptr ? *services.resources : platform::Resources::shared();
}

// What the hints call the keys of the actions they ask for: the pad's buttons when the player
// plays with one ("Gamepad" is "true"), else the keyboard's.
struct KeyNames {
  std::string right, left, down, restart;
};

KeyNames keyNames(const BattleServices& services, const TutorialSceneData& data) {
  KeyNames names;
  const session::GameSession* game = session::GameSession::instance();
  // Both are needed: the button names come from the bindings held by the touch controls, so
  // without those the keyboard's names are shown even if the preference says pad.
  const bool pad = services.preferences.getString("Gamepad") == "true" && services.touchControls != nullptr;
  if (pad) {
    auto buttonFor = [&](std::initializer_list<TouchAction> actions) -> std::string {
      // The bindings are searched in their own order and the first that serves one of the wanted
      // actions gives the name. An action bound to no button shows as "?".
      for (const platform::ButtonBinding& b : services.touchControls->buttonBindings) {
        if (std::ranges::find(actions, b.action) != actions.end())
          return data.padButtons[static_cast<std::size_t>(b.button)];
      }
      return "?";
    };
    names.right = buttonFor({TouchAction::Right});
    names.left = buttonFor({TouchAction::Left});
    // Either down action will do, so the hint names whichever is bound first.
    names.down = buttonFor({TouchAction::DownR, TouchAction::DownL});
    // Restart is not looked up in the bindings: it is a fixed button.
    names.restart = data.padButtons[static_cast<std::size_t>(platform::ControllerButton::South)];
    return names;
  }
  using platform::KeyCode;
  // Without a session there are no chosen keys to name, so the arrows and Return stand in.
  if (game == nullptr)
    return {frontend::keyDisplayName(KeyCode::RightArrow), frontend::keyDisplayName(KeyCode::LeftArrow),
            frontend::keyDisplayName(KeyCode::DownArrow), frontend::keyDisplayName(KeyCode::Return)};
  return {frontend::keyDisplayName(game->rightKey), frontend::keyDisplayName(game->leftKey),
          frontend::keyDisplayName(game->downKey), frontend::keyDisplayName(game->restartKey)};
}

// The innermost call runs first, and each result is the input of the next: right, left, down, then
// restart.
std::string withKeys(const std::string& line, const KeyNames& keys) {
  return frontend::fillIn(
      frontend::fillIn(frontend::fillIn(frontend::fillIn(line, "right", keys.right), "left", keys.left),
                       "down", keys.down),
      "restart", keys.restart);
}

// A hidden panel: a plate with an accent edge and one text line under the other.
UiElement& hintPanel(UiElement& root, const TutorialSceneData& data, const TutorialHintData& hint,
                     const KeyNames& keys, const char* name) {
  UiElement& panel = root.add<UiElement>(hint.rect);
  panel.name = name;
  panel.visible = false;
  // The children's rectangles start at 0, 0 because they are placed relative to the panel, not to
  // the canvas.
  auto& plate = panel.add<platform::Image>(platform::Rect{0, 0, hint.rect.w, hint.rect.h});
  plate.color = data.panelColor;
  auto& edge = panel.add<platform::Image>(platform::Rect{0, 0, 6, hint.rect.h});
  edge.color = data.accentColor;
  // Centres the text within its line and moves it down by 12. With a line height of 40 and a text
  // size of 28, the first line starts at 6 + 12 = 18 and the second at 58.
  float y = (data.lineHeight - data.textSize) / 2 + 12;
  for (const std::string& line : hint.lines) {
    // The width leaves 24 free on both sides: a panel 600 wide gives lines of 552.
    auto& text = panel.add<platform::Text>(platform::Rect{24, y, hint.rect.w - 48, data.lineHeight},
                                           withKeys(line, keys));
    text.size = data.textSize;
    text.color = data.textColor;
    text.align = platform::TextAlign::Center;
    y += data.lineHeight;
  }
  return panel;
}

// The elements belong to the tree under the root; the returned struct only points at them and is
// good for as long as that tree stands.
frontend::TutorialPanels buildPanels(UiElement& root, const TutorialSceneData& data, const KeyNames& keys) {
  frontend::TutorialPanels panels;
  panels.intro = &hintPanel(root, data, data.intro, keys, "TutorialIntro");
  panels.comboHint = &hintPanel(root, data, data.combo, keys, "TutorialCombo");
  // The bar belongs to the combo hint and goes with it.
  UiElement& progress = panels.comboHint->add<UiElement>(data.progress);
  progress.name = "TutorialProgress";
  // Hidden separately from its panel, so the combo hint can be shown before there is any progress
  // to show.
  progress.visible = false;
  auto& back = progress.add<platform::Image>(platform::Rect{0, 0, data.progress.w, data.progress.h});
  back.color = data.panelColor;
  auto& bar = progress.add<platform::Image>(platform::Rect{0, 0, data.progress.w, data.progress.h});
  bar.color = data.accentColor;
  // The bar has the full width from the start and the fill decides how much of it is drawn: at
  // 0.5, a bar 400 wide shows 200.
  bar.fillMethod = platform::FillMethod::Horizontal;
  bar.fillAmount = 0;
  panels.progressGroup = &progress;
  panels.progressBar = &bar;
  panels.lesson2Strike = &hintPanel(root, data, data.lesson2Strike, keys, "TutorialLesson2Strike");
  panels.lesson2InReach = &hintPanel(root, data, data.lesson2InReach, keys, "TutorialLesson2InReach");
  panels.lesson3 = &hintPanel(root, data, data.lesson3, keys, "TutorialLesson3");
  panels.lesson4 = &hintPanel(root, data, data.lesson4, keys, "TutorialLesson4");
  // Added inside lesson 4's panel rather than the root, so its place is relative to that panel.
  panels.demonstration = &panels.lesson4->add<frontend::TutorialDemonstration>(data.demonstration);
  panels.lesson42 = &hintPanel(root, data, data.lesson42, keys, "TutorialLesson42");
  panels.lesson5 = &hintPanel(root, data, data.lesson5, keys, "TutorialLesson5");
  panels.completion = &hintPanel(root, data, data.completion, keys, "TutorialCompletion");
  panels.retry = &hintPanel(root, data, data.retry, keys, "TutorialRetry");
  return panels;
}

// The pause menu keeps its buttons; the level's restart becomes the lesson's.
void retryInPauseMenu(BattleSceneData& battle, const TutorialSceneData& data) {
  // The whole entry is replaced, label and action together; the other buttons keep their places
  // and actions.
  for (HudButtonData& button : battle.hud.pauseButtons) {
    if (button.action == "Restart") button = {data.pauseRetryLabel, "RetryLesson"};
  }
}

void assembleTutorial(platform::Scene& scene, BattleServices& services, BattleSceneData battle,
                      const TutorialSceneData& data) {
  // Must come before the fight is assembled, which builds the pause menu from this data. The data
  // was passed by value, so the caller's copy keeps its Restart button.
  retryInPauseMenu(battle, data);
  assembleBattle(scene, services, battle);
  // The scene is not active yet: its singletons are found by their objects.
  platform::Object* directors = scene.find("Director");
  auto* director = directors != nullptr ? directors->getComponent<session::LevelDirector>() : nullptr;
  platform::Object* fighterObject = scene.find("Fighter");
  auto* fighter = fighterObject != nullptr ? fighterObject->getComponent<combat::PlayerFighter>() : nullptr;
  platform::Object* stage = scene.find("Stage");
  auto* view = stage != nullptr ? stage->getComponent<frontend::BattleView>() : nullptr;
  auto* controls = stage != nullptr ? stage->getComponent<BattleControls>() : nullptr;
  // The lessons need all four. If one is not found, the function stops before any of the fight's
  // setup is changed and no tutorial object is made.
  if (director == nullptr || fighter == nullptr || view == nullptr || controls == nullptr) {
    platform::log::error("The tutorial cannot be built: the fight is incomplete");
    return;
  }
  // The lessons bring their own chunks: no level data, no warm-up, no end by song time.
  director->setup.tutorial = true;
  director->setup.enemySet.reset();
  director->setup.chunkSet.reset();
  director->setup.levelTitle.clear();

  // The hints go on the fight's own canvas, after what the fight has already put there.
  platform::UiCanvas& canvas = view->canvas();
  const KeyNames keys = keyNames(services, data);
  frontend::TutorialPanels panels = buildPanels(canvas.root(), data, keys);

  auto& tutorial = scene.createObject("Tutorial").addComponent<frontend::TutorialDirector>();
  // These are pointers into the services, not copies, so the tutorial sees the same bindings,
  // preferences and mixer as the fight.
  tutorial.controls = services.touchControls;
  tutorial.preferences = &services.preferences;
  tutorial.mixer = &services.mixer;
  tutorial.fighter = fighter;
  tutorial.lesson2Chunk = data.lesson2Chunk;
  tutorial.lesson4Chunk = data.lesson4Chunk;
  tutorial.lesson42Chunk = data.lesson42Chunk;
  tutorial.lesson5Chunk = data.lesson5Chunk;
  tutorial.holdPause = data.holdPause;

  frontend::MenuTheme theme;
  theme.text = data.textColor;
  theme.accent = data.accentColor;
  theme.button = platform::mix(data.panelColor, data.textColor, 0.08f);
  // The mixed colour may carry some of the panel's transparency; full alpha keeps the button
  // solid. The focused colour is treated the same way.
  theme.button.a = 255;
  theme.buttonFocused = platform::mix(data.panelColor, data.accentColor, 0.35f);
  theme.buttonFocused.a = 255;
  // The button is a child of the retry panel and so does not need to be shown or hidden by itself.
  auto& retryButton =
      panels.retry->add<frontend::MenuButton>(data.retryButton, theme, data.retryButtonLabel, data.textSize);
  retryButton.onClick = [&tutorial] { tutorial.retryStep(); };
  // Handed over once the retry button has been added. Only pointers are copied, so the director
  // works on the very elements built above.
  tutorial.panels = panels;

  controls->restartKeyRestarts = false;
  controls->onRetryLesson = [&tutorial, director] {
    // The pause menu is closed first so that the retry panel does not open beneath it. The call is
    // a toggle, hence the test: with no menu open it would bring one up.
    if (director->paused && director->pauseMenuShown) director->togglePauseMenu();
    tutorial.showRetryPanel();
  };
}

}  // namespace

// Only registers the builder; the data is read when the scene is built. The builder keeps a
// reference to the services, so they must stay alive for as long as the scene can be loaded.
void registerTutorialScene(BattleServices& services) {
  services.engine.scenes().registerScene(
      std::string(session::SceneNames::tutorial), {[&services](platform::Scene& scene) {
        auto battle = loadBattleSceneData(resourcesOf(services));
        auto data = loadTutorialSceneData(resourcesOf(services));
        if (!battle || !data) {
          // If both files fail, only the fight's error is logged. The scene is then left without a
          // fight or lessons.
          platform::log::error("The tutorial cannot be built: " + (battle ? data.error() : battle.error()));
          return;
        }
        assembleTutorial(scene, services, *battle, *data);
      }});
}

// All checks come before the session is touched, so a failed start returns its error with the
// previous session and scene as they were. The data loaded here serves the checks and the choice
// of song; the scene's builder loads its own.
platform::Status startTutorial(BattleServices& services, CatalogSongCache& songs) {
  auto data = loadTutorialSceneData(resourcesOf(services));
  if (!data) return data.failed();
  auto battle = loadBattleSceneData(resourcesOf(services));
  if (!battle) return battle.failed();
  // One reason shared by the two checks that find the tutorial's data at odds with the fight or
  // the catalogue. The detailed text differs, while the reason names the scene.
  const platform::Reason badTutorial{"reason_game_data_damaged",
                                     {{"path", "scenes/" + std::string(session::SceneNames::tutorial)}}};
  // Every spawn of the four lesson chunks must name an enemy kind the fight defines. The first
  // unknown one ends the start here, before a lesson can ask for an enemy that cannot be made.
  for (const session::Chunk* chunk :
       {&data->lesson2Chunk, &data->lesson4Chunk, &data->lesson42Chunk, &data->lesson5Chunk}) {
    for (const session::BeatSpawn& beat : chunk->beatSpawns) {
      for (const session::SpawnEntry& entry : beat.entries) {
        const bool known = std::ranges::any_of(
            battle->enemyKinds, [&](const EnemyKindData& kind) { return kind.key == entry.kind(); });
        if (!known)
          return platform::Error{"the tutorial's chunks name the enemy kind \"" + std::string(entry.kind()) +
                                     "\", which the fight does not have",
                                 badTutorial};
      }
    }
  }
  auto catalog = session::loadLevelCatalog();
  if (!catalog)
    return platform::Error{"the level catalogue cannot be read: " + catalog.error(), catalog.reason()};
  // The song is matched by the level's number, not by its position: a song value of 7 finds the
  // level numbered 7 wherever it stands in the list.
  const auto level = std::ranges::find(catalog->levels, data->song, &session::CatalogLevel::number);
  if (level == catalog->levels.end())
    return platform::Error{
        "the tutorial's song, catalogue level " + std::to_string(data->song) + ", is not in the catalogue",
        badTutorial};

  // The session may still hold the values of an earlier level, so the fields below are set or
  // cleared one by one.
  session::GameSession& game = ensureGameSession(services);
  game.resources = services.resources;
  // Any of these left on from an earlier level would mark the tutorial as a custom track, a
  // tournament or a replay.
  game.isCustomTrack = game.isTournament = game.isReplay = false;
  game.difficulty = session::Difficulty::Practice;
  game.levelName = "Tutorial";
  game.levelDescription.clear();
  // Emptied so that no leaderboard, following level or experience reward from an earlier level is
  // carried into the tutorial.
  game.leaderboardName.clear();
  game.nextLevelKey.clear();
  game.expReward = 0;
  game.startedFrom = std::string(session::SceneNames::mainMenu);
  game.selectCatalogTrack(songs.clipFor(*level), level->bpm);
  // Comes last: the session has to be complete, track included, before the scene that relies on it
  // is loaded.
  game.loadScene(session::SceneNames::tutorial);
  return {};
}

}  // namespace dojo::app
