/*
 * Launches discs and moves them frame by frame until they hit or leave the stage. throwDisc places
 * the object and sets its side and speed; update then compares the offsets of disc and front enemy
 * from the fighter. On a kill it scores, unlists and pools the enemy itself. After end, the object
 * lingers only until vanish destroys it.
 */
#include "combat/FlyingDisc.h"

#include "combat/Enemy.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "session/LevelDirector.h"

namespace dojo::combat {

void throwDisc(const DiscLauncher& launcher, bool isLeft, float speed) {
  const PlayerFighter* fighter = PlayerFighter::instance();
  if (launcher.container == nullptr || fighter == nullptr) return;
  platform::Transform at;
  at.localPosition = {fighter->currentX(), 0, 0};
  // The sprite is drawn flying left; a right-flying disc mirrors it.
  at.localScale = {isLeft ? 1.0f : -1.0f, 1, 1};
  platform::Object& object = launcher.discTemplate.instantiate(*launcher.container, at);
  FlyingDisc* disc = object.getComponent<FlyingDisc>();
  if (disc == nullptr) disc = &object.addComponent<FlyingDisc>();
  disc->isLeft = isLeft;
  disc->speed = speed;
}

void FlyingDisc::update() {
  // The level's pause holds the disc where it is: no flight, no spin, no hit.
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director != nullptr && director->paused) return;
  if (animator) animator->update(static_cast<float>(time().deltaTime()));
  // The animator advances before this check, so the "attack" animation still plays while vanish
  // waits.
  if (ended) return;
  SpawnDirector* spawner = SpawnDirector::instance();
  PlayerFighter* fighter = PlayerFighter::instance();
  if (spawner == nullptr || fighter == nullptr) return;

  float& x = object().transform().localPosition.x;
  // The hit check uses where the disc was at the start of the frame.
  const float discOffset = x - fighter->currentX();
  const float step = static_cast<float>(time().deltaTime()) * speed * spawner->enemySpeedScale();
  x += isLeft ? -step : step;

  if (discOffset < -stageEnd || discOffset > stageEnd) {
    end();
    return;
  }
  SpawnDirector::EnemyList& list = isLeft ? spawner->leftEnemies : spawner->rightEnemies;
  // Inactive enemies at the front go back to the pool first, so the disc meets an active one.
  while (!list.empty() && !list.front()->object().activeSelf()) {
    Enemy* gone = list.front();
    list.erase(list.begin());
    spawner->returnToPool(*gone);
  }
  if (list.empty()) return;
  Enemy* head = list.front();
  const float enemyOffset = head->offset();
  // Left offsets are negative: a left disc at -300 has reached an enemy at -280 but not one at
  // -320.
  const bool reached = isLeft ? enemyOffset >= discOffset : enemyOffset <= discOffset;
  if (!reached) return;
  // Ending before the hit spends the disc on one enemy, even when takeHit returns false because
  // the enemy survives or its guard ignores discs.
  end();
  if (head->takeHit(HitKind::DiscHit, 1)) {
    fighter->addScore((director != nullptr ? director->multiplierLevel : 1) * head->scoreValue);
    list.erase(list.begin());
    spawner->returnToPool(*head);
  }
}

void FlyingDisc::end() {
  ended = true;
  if (animator) animator->play("attack");
  if (audio != nullptr && hitSound) audio->playOneShot(hitSound, 0.5f);
  startSequence(vanish());
}

platform::Sequence FlyingDisc::vanish() {
  co_await platform::seconds(endSeconds);
  object().destroy();
}

}  // namespace dojo::combat
