// A minimal fight for the fighter's tests: a level director that does not run its own clock
// (its setup holds the difficulty), tuning, a spawn director whose lists the test fills with
// enemies standing still, the strike range and the fighter reading the six actions from touch
// controls.
#pragma once

#include <initializer_list>

#include "combat/Enemy.h"
#include "combat/MoveTable.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiElement.h"
#include "session/GameTuning.h"
#include "session/LevelDirector.h"

namespace dojo::combat::test {

inline constexpr double frame = 0.02;
inline constexpr float beat = 0.5f;  // 120 bpm
inline constexpr float reach = 100;

struct FighterRig {
  explicit FighterRig(session::Difficulty difficulty = session::Difficulty::Normal, int maxHealth = 5) {
    platform::Scene& scene = engine.scenes().activeScene();
    platform::Object& directors = scene.createObject("Directors");
    directors.setActive(false);
    director = &directors.addComponent<session::LevelDirector>();
    director->setup.difficulty = difficulty;
    tuning = &directors.addComponent<session::GameTuning>();
    spawner = &directors.addComponent<SpawnDirector>();
    directors.setActive(true);
    director->setEnabled(false);
    director->introRunning = false;
    director->bpm = 120;
    director->beatDuration = beat;
    director->timeSinceAction = beat;  // the previous action was a beat ago
    tuning->stunBeats = 2;
    tuning->missSlowBeats = 1;
    tuning->parrySlowBeats = 1;
    tuning->enemySpeedMultiplier = 1;
    spawner->missSlowFactor = 0.25f;
    spawner->parrySlowFactor = 0.5f;
    spawner->enemyContainer = &scene.createObject("Enemies");
    spawner->pools["Grunt"];  // struck enemies go back here

    platform::Object& fighterObject = scene.createObject("Fighter");
    range = &fighterObject.addComponent<StrikeRange>();
    range->stageWidth = 1000;
    range->baseLeft = range->baseRight = reach;
    range->reachStep = 20;
    fighter = &fighterObject.addComponent<PlayerFighter>();
    fighter->config.strikeTravelTime = 0.1f;
    fighter->config.strikeOffset = -10;
    fighter->config.maxHealth = maxHealth;
    fighter->config.shieldDuration = 1;
    fighter->config.chargeFill = {0, 0.2f, 0.4f, 0.6f, 0.8f, 1, 0, 0, 0, 0};
    fighter->config.scorePopup = {0, 100, 200};
    fighter->controls = &controls;
    fighter->displays.healthBar = &healthBar;
    fighter->displays.chargeBar = &chargeBar;
    fighter->displays.missMarker = &missMarker;
    fighter->displays.scorePopupParent = &scene.createObject("Popups");
    fighter->animator.emplace();
    for (const MoveEntry& entry : moveTable) fighter->animator->addState({std::string(entry.state), {}, {}});
    for (std::string_view state : obtainStates) fighter->animator->addState({std::string(state), {}, {}});
    body = &fighterObject.createChild("Body");
    fighter->body = body;
    fighter->faceLeftAnchor = &fighterObject.createChild("FaceLeft");
    fighter->faceRightAnchor = &fighterObject.createChild("FaceRight");
    missMarker.hide();

    engine.runFrame(frame);  // scene start
    // The test's enemies stand where it puts them.
    spawner->setEnabled(false);
  }

  Enemy& enemy(bool isLeft, float offset, int health = 1, int scoreValue = 10) {
    EnemyKindConfig kind;
    kind.maxHealth = health;
    kind.scoreValue = scoreValue;
    platform::Object& object = spawner->enemyContainer->createChild("Grunt");
    Enemy& made = object.addComponent<Enemy>(kind);
    made.setup(isLeft, 0, 0, EnemyBonus::NoBonus, 0, EnemyToughness::Plain);
    made.placeAt(fighter->currentX() + offset);
    (isLeft ? spawner->leftEnemies : spawner->rightEnemies).push_back(&made);
    return made;
  }

  // One frame with these actions pressed in it.
  void press(std::initializer_list<platform::KeyCode> keys) {
    input.beginFrame();
    for (platform::KeyCode key : keys) input.apply(platform::KeyEvent{key, true});
    controls.update(input);
    engine.runFrame(frame);
    input.beginFrame();
    for (platform::KeyCode key : keys) input.apply(platform::KeyEvent{key, false});
    controls.update(input);
  }

  void runSeconds(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += frame) engine.runFrame(frame);
  }

  platform::Input input;
  platform::TouchControls controls;
  platform::Image healthBar, chargeBar;
  platform::UiElement missMarker;
  platform::Engine engine;  // after what the scene points at: unloads first
  session::LevelDirector* director = nullptr;
  session::GameTuning* tuning = nullptr;
  SpawnDirector* spawner = nullptr;
  StrikeRange* range = nullptr;
  PlayerFighter* fighter = nullptr;
  platform::Object* body = nullptr;
};

}  // namespace dojo::combat::test
