// A stage for enemy tests: a fake fighter at x 0 with a strike range (base reaches 100), a level
// director at 120 bpm and a spawn director, none of them running their scene start; and what
// the spawner's display was last told of the miniboss panel and its previewed steps.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "combat/Enemy.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/LevelDirector.h"
#include "support/FakeFighter.h"

namespace dojo::combat {

inline constexpr double testFrame = 0.02;

struct EnemyRig {
  EnemyRig() {
    platform::Scene& scene = engine.scenes().activeScene();
    range = &scene.createObject("Fighter").addComponent<StrikeRange>();
    range->stageWidth = 1000;
    range->fieldWidth = 600;
    range->baseLeft = range->baseRight = 100;
    range->leftReach = range->rightReach = 100;
    range->reachStep = 10;
    platform::Object& directors = scene.createObject("Directors");
    directors.setActive(false);  // awake, but no scene start
    director = &directors.addComponent<session::LevelDirector>();
    spawner = &directors.addComponent<SpawnDirector>();
    directors.setActive(true);
    director->setEnabled(false);
    spawner->setEnabled(false);
    director->bpm = 120;
    director->beatDuration = 0.5f;
    spawner->pushBackBeats = 0.5f;

    spawner->display.showMinibossPanel = [this] { panelShown = true; };
    spawner->display.hideMinibossPanel = [this] { panelShown = false; };
    spawner->display.showPatternSteps = [this](const std::array<PatternStep, 4>& steps) {
      shownSteps = steps;
    };
  }

  // A set-up enemy of that kind at x, made with the kind's extra values.
  template <class Kind = Enemy, class... Values>
  Kind& make(std::string name, bool isLeft, float x, int maxHealth, const Values&... values) {
    platform::Object& object = engine.scenes().activeScene().createObject(std::move(name));
    EnemyKindConfig config;
    config.maxHealth = maxHealth;
    Kind& enemy = object.addComponent<Kind>(config, values...);
    enemy.setup(isLeft, 0, 0, EnemyBonus::NoBonus, 0, EnemyToughness::Plain);
    object.transform().localPosition.x = x;
    return enemy;
  }

  Enemy& makeEnemy(bool isLeft, float x, int maxHealth = 3, EnemyToughness toughness = EnemyToughness::Plain,
                   EnemyBonus bonus = EnemyBonus::NoBonus, int bonusAmount = 0) {
    Enemy& enemy = make("Grunt(Clone)", isLeft, x, maxHealth);
    enemy.setup(isLeft, 0, 0, bonus, bonusAmount, toughness);
    return enemy;
  }

  void run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += testFrame) engine.runFrame(testFrame);
  }

  // The previewed steps last shown: "K", "S", "G", "_" for a blank; empty before any.
  std::string preview() const {
    std::string shown;
    if (!shownSteps) return shown;
    for (const PatternStep step : *shownSteps) shown += "KSG_"[static_cast<int>(step)];
    return shown;
  }

  FakeFighter fighter;
  platform::Engine engine;
  bool panelShown = false;
  std::optional<std::array<PatternStep, 4>> shownSteps;
  StrikeRange* range = nullptr;
  session::LevelDirector* director = nullptr;
  SpawnDirector* spawner = nullptr;
};

inline float xOf(const Enemy& enemy) { return enemy.object().transform().localPosition.x; }

}  // namespace dojo::combat
