#include "app/BattleControls.h"

#include "combat/FighterTarget.h"
#include "combat/SpawnDirector.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Time.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "session/GameSession.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// Where a level is left to when the scene it should return to is not in this game yet.
constexpr std::string_view fallbackMenu = session::SceneNames::mainMenu;

}  // namespace

void BattleControls::update() {
  const session::GameSession* session = session::GameSession::instance();
  session::LevelDirector* director = session::LevelDirector::instance();
  if (session == nullptr || director == nullptr) return;
  const bool menuOpen = pauseMenu != nullptr && pauseMenu->visible;
  const bool levelOver = director->gameOverShown || director->resultsShown;
  if (holdButton != nullptr) holdButton->visible = !levelOver;
  // The interface ran before this: when a panel was up as the frame began, its buttons had
  // this frame's keys, also when one of them has just closed it (Resume, Retry).
  const bool panelHadTheKeys = panelShown_;
  panelShown_ = menuOpen || levelOver;
  if (canvas != nullptr && canvas->isEditingText()) return;
  // The level is over: Escape opens no pause menu behind the panel, Return is its buttons'.
  if (levelOver || (panelHadTheKeys && !menuOpen)) return;
  if (holdPressed()) {
    toggleHold();
    return;
  }
  if (pausePressed()) {
    // The pause key lets go of a hold rather than opening the menu over it.
    if (holding()) {
      toggleHold();
      return;
    }
    if (menuOpen) {
      director->togglePauseMenu();
    } else {
      director->openPauseMenu();
    }
    panelShown_ = pauseMenu != nullptr && pauseMenu->visible;
    return;
  }
  // While the pause menu is open its focused button takes the submit key.
  if (restartKeyRestarts && !menuOpen && !holding() && restartPressed()) act("Restart");
}

bool BattleControls::holding() const {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->paused && !director->pauseMenuShown;
}

void BattleControls::toggleHold() {
  session::LevelDirector* director = session::LevelDirector::instance();
  combat::SpawnDirector* spawner = combat::SpawnDirector::instance();
  if (director == nullptr || spawner == nullptr) return;
  if (!holding() && (director->paused || director->gameOverShown || director->resultsShown)) return;
  director->togglePauseButton();
  // The time scale follows the director's pause, whichever of the two was toggled last.
  if ((time().timeScale() > 0) == director->paused) spawner->togglePauseTime();
}

bool BattleControls::holdPressed() const {
  // A player who bound one of the fight's keys to P keeps it for that.
  const session::GameSession* session = session::GameSession::instance();
  const bool keyFree = session != nullptr && session->leftKey != holdKey && session->rightKey != holdKey &&
                       session->upKey != holdKey && session->downKey != holdKey &&
                       session->pauseKey != holdKey && session->restartKey != holdKey;
  if (keyFree && input_.keyDown(holdKey)) return true;
  if (holdButton == nullptr || !holdButton->visibleInHierarchy() || !input_.pointerDown(0)) return false;
  const platform::Point p = input_.pointerPosition();
  return holdButton->screenRect().contains(p.x, p.y);
}

bool BattleControls::pausePressed() const {
  if (touch_ != nullptr) return touch_->pausePressed();
  const session::GameSession* session = session::GameSession::instance();
  return session != nullptr && input_.keyDown(session->pauseKey);
}

bool BattleControls::restartPressed() const {
  if (touch_ != nullptr) return touch_->restartPressed();
  const session::GameSession* session = session::GameSession::instance();
  return session != nullptr && input_.keyDown(session->restartKey);
}

void BattleControls::act(const std::string& action) {
  if (action == "Resume") {
    if (auto* director = session::LevelDirector::instance(); director != nullptr && director->paused)
      director->togglePauseMenu();
  } else if (action == "Restart" || action == "Retry") {
    if (auto* spawner = combat::SpawnDirector::instance()) spawner->restart();
  } else if (action == "RetryLesson" && onRetryLesson) {
    onRetryLesson();
  } else if (action == "Exit") {
    exitToMenu();
  } else if (action == "LevelList") {
    leaveTo(session::SceneNames::levelSelect);
  } else if (action == "MainMenu") {
    leaveTo(session::SceneNames::mainMenu);
  } else {
    platform::log::warning("Battle: no action \"" + action + "\"");
  }
}

void BattleControls::exitToMenu() {
  auto* spawner = combat::SpawnDirector::instance();
  platform::SceneManager& scenes = engine().scenes();
  if (spawner != nullptr && scenes.hasScene(spawner->exitScene())) {
    spawner->exitToMenu();
  } else {
    scenes.loadScene(fallbackMenu);
  }
}

void BattleControls::leaveTo(std::string_view scene) {
  platform::SceneManager& scenes = engine().scenes();
  if (!scenes.hasScene(scene)) scene = fallbackMenu;
  if (auto* spawner = combat::SpawnDirector::instance()) {
    spawner->exitTo(scene);
  } else {
    scenes.loadScene(scene);
  }
}

}  // namespace dojo::app
