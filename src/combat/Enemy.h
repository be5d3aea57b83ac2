// One enemy on the stage: pooled and placed by the spawn director, which also walks it; the
// enemy itself reacts to the strike range, attacks the fighter when close, takes hits by its
// toughness, is knocked back, dies and grants its bonus. Enemy kinds derive from it and
// replace some of its virtual operations. Main thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "combat/CombatTypes.h"
#include "combat/EnemyKindConfig.h"
#include "combat/StageSprite.h"
#include "platform/drawing/Animator.h"
#include "platform/objects/Component.h"
#include "platform/objects/Vec3.h"
#include "session/RecordedPattern.h"

namespace dojo::platform {
class Object;
}

namespace dojo::combat {

using session::RecordedPattern;

// Values of the animator's integer parameter "animationNumber".
enum class EnemyAnimation {
  Walk = -1,
  PrepareAttack = 1,
  Attack = 2,
  DeathBottom = 31,
  DeathHigh = 32,
  DeathMiddle = 33,
  DeathUppercut = 34,
  Hurt = 41,
  Dash = 51,
  DeathWeapon1 = 61,
  DeathWeapon2 = 62,
  DeathWeapon3 = 63
};

// Every animator state an enemy plays; the scene data must give each one a clip.
inline constexpr std::array<std::string_view, 14> enemyAnimationStates{"walk_cycle",
                                                                       "prepare_attack",
                                                                       "attack",
                                                                       "dash",
                                                                       "damage",
                                                                       "death_bottom_attack",
                                                                       "death_high_attack",
                                                                       "death_middle_attack",
                                                                       "death_uppercut_attack",
                                                                       "death_weapon1",
                                                                       "death_weapon2",
                                                                       "death_weapon3",
                                                                       "fade_out",
                                                                       "fade_in"};

// The distance at which an enemy strikes the fighter.
inline constexpr float enemyAttackDistance = 25;
// The health bar is this high whatever the health.
inline constexpr float healthBarHeight = 425;

class Enemy : public platform::Component {
 public:
  Enemy() = default;
  explicit Enemy(const EnemyKindConfig& config) { configure(config); }

  void configure(const EnemyKindConfig& config);

  // Configuration (the scene's).
  std::optional<platform::Animator> animator;  // absent: no poses, the rest works unchanged
  platform::Object* body = nullptr;            // the drawn character
  float bodyOffsetLeft = 0;
  float bodyOffsetRight = 0;
  StageSprite healthBar;
  float healthBarUnit = 56.4f;
  platform::Color barColor;
  platform::Color barColorInReach;
  StageSprite kindIcon;
  StageSprite bonusIcon;
  platform::Object* sideMarker = nullptr;  // these three may be absent
  platform::Object* armorVisual = nullptr;
  platform::Object* strongVisual = nullptr;
  int maxHealth = 1;
  float walkSpeed = 0;
  int scoreValue = 0;

  // State.
  bool isLeft = true;
  EnemyToughness toughness = EnemyToughness::Plain;
  int health = 0;
  EnemyBonus bonusType = EnemyBonus::NoBonus;
  int bonusAmount = 0;
  float boxForward = 0;  // spacing kept by the spawn director
  float boxBack = 0;
  std::string spawnId;
  bool hasFollower = false;
  int currentAnimation = static_cast<int>(EnemyAnimation::Walk);
  float attackDistance = enemyAttackDistance;
  bool killed = false;
  bool busy = false;       // attacking, lunging or changing sides: no new attack
  bool recoiling = false;  // no reaction to the strike range
  bool recoilTiming = false;
  float recoilTimer = 0;
  bool knockbackPending = false;
  bool knockedBack = false;
  bool sliding = false;
  platform::Vec3 slideStart;
  float slideDistance = 0;
  float slideDuration = 0;
  float slideElapsed = 0;

  // Virtual operations, in the order the kinds know them.
  virtual void setup(bool isLeft, float boxForward, float boxBack, EnemyBonus bonusType, int bonusAmount,
                     EnemyToughness enType);
  virtual void onSpawn() {}
  // True when the hit killed it.
  virtual bool takeHit(HitKind aType, int dmg);
  virtual void refreshHealthBar();
  virtual platform::Sequence deathSequence();
  virtual void counterAttack();
  virtual void bounceBack();
  virtual void attack();
  virtual void checkFighter();
  virtual platform::Sequence knockbackSequence();
  void update() override;
  virtual void placeAt(float pos);
  virtual void onSlideEnd() {}

  // What the spawn director asks about kinds.
  // False (with the reason logged) when the kind's scene values cannot make this enemy.
  virtual bool canSpawn() const { return true; }
  virtual bool isPatternMiniboss() const { return false; }
  // A hit-and-run enemy of this run id (a fresh id per life).
  virtual bool isThrowerWithId(std::string_view /*runId*/) const { return false; }
  // Pattern minibosses: the steps they will react with, and a replayed set of steps.
  virtual RecordedPattern makePatternRecord() const { return {}; }
  virtual void applyPatternRecord(const RecordedPattern& /*record*/) {}

  // What the strike resolution asks about kinds: a charged strike ends at a charge-proof
  // enemy, and a bonus crate costs a charged strike no power.
  virtual bool isChargeProof() const { return false; }
  virtual bool isBonusCrate() const { return false; }

  // Its x minus the fighter's currentX: negative on the left.
  float offset() const;
  void startSlide(float distance, float time);
  void runOff();

 protected:
  void lateUpdate() override;

  // Killed: counts the kill, grants the bonus, plays the death.
  void die();
  // The killing blow: health and bar to 0, side marker hidden, killed, then die. Returns true.
  bool finishKill();
  void startRecoil();
  // After the fighter's strike travel time: the "damage" animation.
  platform::Sequence hurtReaction();
  // Dash pose and a slide outwards by distance over the spawn director's push-back time.
  void springBack(float distance);
  // After the fighter's strike travel time, a slide outwards by distance; then knockedBack ends.
  platform::Sequence knockbackBy(float distance);
  // After the fighter's strike travel time a death pose (a weapon death only when allowed and
  // the fighter is armed), then after fadeSeconds the object is deactivated.
  platform::Sequence fallDead(bool weaponDeathAllowed, float fadeSeconds);
  // A change of sides: the enemy fades out and the spawn director moves it to the front of the
  // other list; it arrives when its slide ends (or when it is placed).
  void startSideChange();
  void finishSideChange();
  void setPose(EnemyAnimation pose, std::string_view state, bool setParameter = true);
  // Puts the body on the enemy's side and mirrors body and kind icon to face the fighter.
  void faceFighter();
  // The strike range's base reach on the enemy's side.
  float baseReachOfSide() const;
  // The resource name of the kind icon; kinds with an icon of their own replace it.
  virtual std::string_view kindIconName() const;

 private:
  platform::Sequence attackPose();
  platform::Sequence lunge();
  platform::Sequence runOffSequence();
  void grantBonus();
  void reportKillStatistics() const;

  platform::SequenceHandle attackPoseSequence_;
};

}  // namespace dojo::combat
