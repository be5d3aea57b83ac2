/*
 * Drives one enemy from spawn to death. setup resets the object for a new life, then update checks
 * the distance to the fighter, attacks or picks a pose, and advances the recoil timer, a waiting
 * knockback and the current slide. Timed behaviour runs as sequences that talk to update through
 * shared flags: busy and knockedBack hold back attacks, recoiling holds the pose, and killed ends
 * the checks. Movement goes through a single slide, and a new one is refused while it runs. A
 * fatal hit passes through finishKill and die to the death sequence, which deactivates the object.
 */
#include "combat/Enemy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "combat/FighterTarget.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "session/DifficultyRules.h"
#include "session/LevelDirector.h"

namespace dojo::combat {

namespace {

constexpr std::string_view animationParameter = "animationNumber";
// The walk cycle is drawn for this tempo at speed 1.3.
constexpr float animationReferenceBpm = 125;
constexpr float animationSpeedAtReference = 1.3f;
constexpr float recoilSeconds = 0.5f;
constexpr float attackPoseSeconds = 0.3f;
constexpr float knockbackSlideSeconds = 0.08f;
constexpr float lungeSlideSeconds = 0.05f;
// Has to be longer than lungeSlideSeconds: attack ends in a bounce back, and startSlide would
// ignore that while the lunge slide is still running.
constexpr float lungeAttackDelay = 0.06f;
constexpr float lungeRecoveryExtra = 0.01f;
constexpr float deathFadeSeconds = 1;
constexpr float runOffSlideSeconds = 0.3f;
// Outlasts runOffSlideSeconds, so the slide has time to finish before the object is switched off.
constexpr float runOffSeconds = 0.35f;
// How far beyond the field edge an enemy runs when the fighter has died.
constexpr float runOffBeyondField = 200;
// Damage of a scythe strike: the one plain strike that breaks armour.
constexpr int scytheDamage = 10;
// A reach bonus lasts this many beats.
constexpr int reachBonusBeats = 5;

// The two ranges hold four and three codes, as many as the two lists of death states in fallDead.
bool isDeathAnimation(int value) { return (value >= 31 && value <= 34) || (value >= 61 && value <= 63); }

float fighterX() {
  const FighterTarget* fighter = FighterTarget::instance();
  return fighter != nullptr ? fighter->currentX() : 0.0f;
}

double strikeTravelTime() {
  const FighterTarget* fighter = FighterTarget::instance();
  return fighter != nullptr ? fighter->strikeTravelTime() : 0.0;
}

float beatDuration() {
  const auto* director = session::LevelDirector::instance();
  return director != nullptr ? director->beatDuration : 0.0f;
}

float pushBackBeats() {
  const auto* spawner = SpawnDirector::instance();
  return spawner != nullptr ? spawner->pushBackBeats : 0.0f;
}

}  // namespace

// setup reads these values again for each life, so configure has to come before it.
void Enemy::configure(const EnemyKindConfig& config) {
  maxHealth = config.maxHealth;
  walkSpeed = config.walkSpeed;
  scoreValue = config.scoreValue;
  bodyOffsetLeft = config.bodyOffsetLeft;
  bodyOffsetRight = config.bodyOffsetRight;
  healthBarUnit = config.healthBarUnit;
  barColor = config.barColor;
  barColorInReach = config.barColorInReach;
}

void Enemy::setup(bool left, float forward, float back, EnemyBonus bonus, int amount, EnemyToughness enType) {
  // Must come first: a sequence left from the last life could otherwise clear flags, start a slide
  // or deactivate the object in the new one.
  stopAllSequences();
  attackPoseSequence_ = {};
  hasFollower = false;
  attackDistance = enemyAttackDistance;
  if (armorVisual != nullptr) armorVisual->setActive(false);
  if (strongVisual != nullptr) strongVisual->setActive(false);

  health = maxHealth;
  kindIcon.shown = healthBar.shown = bonusIcon.shown = true;
  bonusIcon.sprite.clear();

  killed = recoilTiming = knockedBack = recoiling = busy = false;
  knockbackPending = false;
  healthBar.color = barColor;

  currentAnimation = static_cast<int>(EnemyAnimation::Walk);
  if (animator) {
    animator->play("walk_cycle");
    animator->setInteger(animationParameter, currentAnimation);
  }

  isLeft = left;
  boxBack = back;
  boxForward = forward;
  bonusType = bonus;
  bonusAmount = amount;
  sliding = false;
  healthBar.width = healthBarUnit * static_cast<float>(health);
  healthBar.height = healthBarHeight;

  if (animator) {
    const auto* director = session::LevelDirector::instance();
    const float bpm = director != nullptr ? director->bpm : animationReferenceBpm;
    // Keeps the walk in step with the music: 150 bpm gives 150 / 125 * 1.3 = 1.56.
    animator->setSpeed(bpm / animationReferenceBpm * animationSpeedAtReference);
  }
  faceFighter();

  const auto* director = session::LevelDirector::instance();
  // Done before the icon is chosen, so a dropped bonus neither shows a sprite nor is granted at
  // death.
  if (director != nullptr && session::rulesOf(director->setup.difficulty).dropsHealthBonus &&
      bonusType == EnemyBonus::HealthBonus) {
    bonusType = EnemyBonus::NoBonus;
  }

  toughness = enType;
  if (toughness == EnemyToughness::Armored && armorVisual != nullptr) armorVisual->setActive(true);
  if (toughness == EnemyToughness::Strong && strongVisual != nullptr) strongVisual->setActive(true);

  if (bonusType != EnemyBonus::NoBonus) {
    const std::string_view name = platform::enumName(bonusType);
    if (!name.empty()) bonusIcon.sprite = "sprites/bonus/" + std::string(name);
  }

  // Runs after the common reset so that a subclass can override it, as BonusCrate does with health
  // and walkSpeed.
  onSpawn();
  kindIcon.flipX = isLeft;

  const std::string_view iconName = kindIconName();
  kindIcon.sprite = iconName.empty() ? std::string() : "sprites/enemyKinds/" + std::string(iconName);
  kindIcon.shown = false;
}

std::string_view Enemy::kindIconName() const {
  switch (toughness) {
    case EnemyToughness::Plain:
      return "Plain";
    case EnemyToughness::Armored:
      return "Armored";
    case EnemyToughness::Strong:
      return "Strong";
  }
  return {};
}

// The scale is rebuilt from its absolute value, so calling this repeatedly for the same side does
// not flip the body back.
void Enemy::faceFighter() {
  if (body != nullptr) {
    platform::Transform& t = body->transform();
    t.localPosition.x = isLeft ? bodyOffsetLeft : bodyOffsetRight;
    t.localScale.x = isLeft ? -std::fabs(t.localScale.x) : std::fabs(t.localScale.x);
  }
  kindIcon.flipX = isLeft;
}

// Signed: negative to the left of the fighter, positive to the right. Without a fighter it is
// measured from 0.
float Enemy::offset() const { return object().transform().localPosition.x - fighterX(); }

void Enemy::update() {
  checkFighter();

  const float dt = static_cast<float>(time().deltaTime());
  if (recoilTiming) {
    recoilTimer += dt;
    if (recoilTimer >= recoilSeconds) recoiling = recoilTiming = false;
  }

  // takeHit raises the request and it is acted on here. knockedBack is set at once because the
  // slide itself waits for the strike to land, and the enemy must not attack in between.
  if (knockbackPending) {
    knockedBack = true;
    startSequence(knockbackSequence());
    knockbackPending = false;
  }

  if (sliding) {
    slideElapsed += dt;
    platform::Vec3& position = object().transform().localPosition;
    // Each position is computed from the start and not added up, so frame times leave no drift and
    // the last step lands exactly on the end. A duration of 0 skips this branch, which also avoids
    // the division.
    if (slideElapsed < slideDuration) {
      const float k = std::clamp(slideElapsed / slideDuration, 0.0f, 1.0f);
      position = {slideStart.x + k * slideDistance, slideStart.y, slideStart.z};
    } else {
      position = {slideStart.x + slideDistance, slideStart.y, slideStart.z};
      // sliding is still set during this call, so a startSlide made from onSlideEnd is ignored.
      onSlideEnd();
      sliding = false;
    }
  }
}

void Enemy::lateUpdate() {
  if (animator) animator->update(static_cast<float>(time().deltaTime()));
}

void Enemy::setPose(EnemyAnimation pose, std::string_view state, bool setParameter) {
  // The early return lets checkFighter ask for the same pose every frame without restarting its
  // animation.
  if (!animator || currentAnimation == static_cast<int>(pose)) return;
  currentAnimation = static_cast<int>(pose);
  animator->play(state);
  if (setParameter) animator->setInteger(animationParameter, currentAnimation);
}

void Enemy::checkFighter() {
  if (killed) return;
  const float off = offset();
  // One-sided on purpose: an enemy that has overshot the fighter attacks at once.
  const bool close = isLeft ? off > -attackDistance : off < attackDistance;
  if (!busy && !knockedBack && close) {
    attack();
    // attack calls into the fighter and the spawner, so the flag is read again before the pose is
    // touched.
    if (killed) return;
  }
  // Leaves attack and recoil poses in place until their time is up.
  if (recoiling) return;

  const StrikeRange* range = StrikeRange::instance();
  const float left = range != nullptr ? range->leftReach : 0.0f;
  const float right = range != nullptr ? range->rightReach : 0.0f;
  // With a left reach of 100, an offset of -80 is inside and -120 is not. Without a StrikeRange
  // both reaches are 0 and nothing is inside.
  if (-left < off && off < right) {
    setPose(EnemyAnimation::PrepareAttack, "prepare_attack");
    healthBar.color = barColorInReach;
  } else {
    setPose(EnemyAnimation::Walk, "walk_cycle");
    healthBar.color = barColor;
  }
}

platform::Sequence Enemy::attackPose() {
  recoiling = true;
  setPose(EnemyAnimation::Attack, "attack");
  co_await platform::seconds(attackPoseSeconds);
  recoiling = false;
}

void Enemy::attack() {
  // An earlier attack pose still waiting would clear recoiling in the middle of the new one.
  stopSequence(attackPoseSequence_);
  attackPoseSequence_ = startSequence(attackPose());
  if (FighterTarget* fighter = FighterTarget::instance()) fighter->takeHit(isLeft, 1);
  if (auto* spawner = SpawnDirector::instance()) spawner->pushBackFront(!isLeft);
  bounceBack();
}

float Enemy::baseReachOfSide() const {
  const StrikeRange* range = StrikeRange::instance();
  if (range == nullptr) return 0;
  return isLeft ? range->baseLeft : range->baseRight;
}

void Enemy::bounceBack() {
  const float distance = baseReachOfSide();
  if (distance > 0) springBack(distance);
}

void Enemy::springBack(float distance) {
  setPose(EnemyAnimation::Dash, "dash", false);
  // Beats times seconds per beat: half a beat at 0.5 seconds lasts 0.25 seconds. The sign moves
  // the enemy away from the fighter.
  startSlide(isLeft ? -distance : distance, pushBackBeats() * beatDuration());
}

// Refused while the fighter is stunned, a freeze is active or the enemy is already busy.
void Enemy::counterAttack() {
  const FighterTarget* fighter = FighterTarget::instance();
  const auto* spawner = SpawnDirector::instance();
  if ((fighter != nullptr && fighter->stunned()) || busy || (spawner != nullptr && spawner->freezeActive))
    return;
  startSequence(lunge());
}

platform::Sequence Enemy::lunge() {
  // Stops checkFighter from launching a second attack as the slide brings the enemy close. It
  // stays set until the bounce back has had its time.
  busy = true;
  const float distance = std::fabs(offset());
  startSlide(isLeft ? distance : -distance, lungeSlideSeconds);
  co_await platform::seconds(lungeAttackDelay);
  attack();
  co_await platform::seconds(pushBackBeats() * beatDuration() + lungeRecoveryExtra);
  busy = false;
}

void Enemy::startRecoil() {
  recoiling = recoilTiming = true;
  // Another hit during the recoil starts the full time again.
  recoilTimer = 0;
}

// Returns true only when this hit kills; a blocked hit and a survived one both return false.
// Blocked hits leave before startRecoil, so health, pose and position stay as they were.
bool Enemy::takeHit(HitKind aType, int dmg) {
  switch (toughness) {
    case EnemyToughness::Plain:
      break;
    case EnemyToughness::Armored:
      if (dmg != scytheDamage && aType != HitKind::ChargedStrike && aType != HitKind::DiscHit) return false;
      break;
    case EnemyToughness::Strong:
      if (aType == HitKind::ChargedStrike) return false;
      break;
    default:
      platform::log::info("PROBLEM DESTROYING " + object().name());
      return false;
  }

  startRecoil();
  // A disc kills whatever health is left; other hits subtract their damage.
  health = aType == HitKind::DiscHit ? 0 : health - dmg;
  if (health > 0) {
    if (toughness == EnemyToughness::Plain && currentAnimation != static_cast<int>(EnemyAnimation::Hurt) &&
        animator) {
      startSequence(hurtReaction());
    }
    knockbackPending = true;
    refreshHealthBar();
    return false;
  }

  if (toughness == EnemyToughness::Armored && armorVisual != nullptr) armorVisual->setActive(false);
  if (toughness == EnemyToughness::Strong && strongVisual != nullptr) strongVisual->setActive(false);
  return finishKill();
}

bool Enemy::finishKill() {
  health = 0;
  healthBar.width = healthBar.height = 0;
  if (sideMarker != nullptr) sideMarker->setActive(false);
  // Set before die so that code reached from the bonus or statistics calls already finds the enemy
  // dead.
  killed = true;
  die();
  return true;
}

// Waits until the strike visibly lands. currentAnimation is left unchanged, so a repeated setPose
// for the current pose does not replace the damage animation.
platform::Sequence Enemy::hurtReaction() {
  co_await platform::seconds(strikeTravelTime());
  if (!animator) co_return;
  animator->play("damage");
  animator->setInteger(animationParameter, currentAnimation);
}

void Enemy::refreshHealthBar() {
  healthBar.width = healthBarUnit * static_cast<float>(health);
  healthBar.height = healthBarHeight;
}

platform::Sequence Enemy::knockbackSequence() { return knockbackBy(baseReachOfSide()); }

platform::Sequence Enemy::knockbackBy(float distance) {
  co_await platform::seconds(strikeTravelTime());
  startSlide(isLeft ? -distance : distance, knockbackSlideSeconds);
  co_await platform::seconds(knockbackSlideSeconds);
  // Cleared once the slide has had its time, which lets checkFighter attack again.
  knockedBack = false;
}

void Enemy::die() {
  // With the timer off, update cannot clear the recoiling flag set below.
  recoilTiming = false;
  healthBar.shown = bonusIcon.shown = false;
  if (auto* director = session::LevelDirector::instance()) director->countKill();
  recoiling = true;
  grantBonus();
  reportKillStatistics();
  // Must come before the death sequence is started, or it would stop that one too. It also ends a
  // pending lunge, knockback or hurt reaction.
  stopAllSequences();
  attackPoseSequence_ = {};
  startSequence(deathSequence());
}

// bonusAmount changes meaning with the kind: reach granted, health added, or the amount handed to
// equipWeapon.
void Enemy::grantBonus() {
  FighterTarget* fighter = FighterTarget::instance();
  switch (bonusType) {
    case EnemyBonus::NoBonus:
      break;
    case EnemyBonus::ReachBonus:
      if (StrikeRange* range = StrikeRange::instance()) {
        range->grantAbilityReach(static_cast<float>(bonusAmount), reachBonusBeats);
      }
      break;
    case EnemyBonus::HealthBonus:
      if (fighter != nullptr) fighter->addHealth(bonusAmount, false);
      break;
    case EnemyBonus::ChargeBonus:
      if (auto* spawner = SpawnDirector::instance()) spawner->grantCharge();
      break;
    case EnemyBonus::KatanaBonus:
      if (fighter != nullptr) fighter->equipWeapon(WeaponKind::Katana, bonusAmount);
      break;
    case EnemyBonus::DiscBonus:
      if (fighter != nullptr) fighter->equipWeapon(WeaponKind::Disc, bonusAmount);
      break;
    case EnemyBonus::ScytheBonus:
      if (fighter != nullptr) fighter->equipWeapon(WeaponKind::Scythe, bonusAmount);
      break;
  }
}

void Enemy::reportKillStatistics() const {
  const auto* director = session::LevelDirector::instance();
  if (director == nullptr || !director->results.reportStat) return;
  // By the kind tag in the object's name; a name may carry more than one.
  static constexpr std::array<std::pair<std::string_view, session::StatKind>, 4> tags{{
      {"Grunt", session::StatKind::GruntKilled},
      {"Brute", session::StatKind::BruteKilled},
      {"Miniboss", session::StatKind::MinibossKilled},
      {"Raider", session::StatKind::RaiderKilled},
  }};
  for (const auto& [tag, kind] : tags) {
    if (object().name().find(tag) != std::string::npos) director->results.reportStat(kind, 1);
  }
}

platform::Sequence Enemy::deathSequence() { return fallDead(true, deathFadeSeconds); }

platform::Sequence Enemy::fallDead(bool weaponDeathAllowed, float fadeSeconds) {
  co_await platform::seconds(strikeTravelTime());
  const FighterTarget* fighter = FighterTarget::instance();
  // Read after the wait, so the weapon held when the strike lands decides the kind of death.
  const bool armed = weaponDeathAllowed && fighter != nullptr && fighter->weapon() != WeaponKind::None;
  if (animator && !isDeathAnimation(currentAnimation)) {
    static constexpr std::array<std::string_view, 3> weaponDeaths{"death_weapon1", "death_weapon2",
                                                                  "death_weapon3"};
    static constexpr std::array<std::string_view, 4> handDeaths{
        "death_bottom_attack", "death_high_attack", "death_middle_attack", "death_uppercut_attack"};
    auto& random = platform::Random::shared();
    const int pick = armed ? random.rangeInclusive(0, 2) : random.rangeInclusive(0, 3);
    // The pick serves as both code offset and list index, so the enum's death codes must be
    // consecutive and in the order of these lists.
    currentAnimation = (armed ? static_cast<int>(EnemyAnimation::DeathWeapon1)
                              : static_cast<int>(EnemyAnimation::DeathBottom)) +
                       pick;
    animator->setInteger(animationParameter, currentAnimation);
    animator->play(armed ? weaponDeaths[pick] : handDeaths[pick]);
  }
  kindIcon.shown = false;
  co_await platform::seconds(fadeSeconds);
  object().setActive(false);
}

void Enemy::startSideChange() {
  if (animator) animator->play("fade_out");
  // Passes the side being left; finishSideChange flips isLeft afterwards.
  if (auto* spawner = SpawnDirector::instance()) spawner->moveFrontToOtherSide(isLeft);
}

void Enemy::finishSideChange() {
  if (animator) animator->play("fade_in");
  isLeft = !isLeft;
  // The marker is drawn three times as tall; its x sign points at the side.
  if (sideMarker != nullptr) sideMarker->transform().localScale = {isLeft ? 1.0f : -1.0f, 3, 1};
  faceFighter();
  busy = false;
}

void Enemy::runOff() { startSequence(runOffSequence()); }

platform::Sequence Enemy::runOffSequence() {
  const StrikeRange* range = StrikeRange::instance();
  const float field = range != nullptr ? range->fieldWidth : 0.0f;
  // With a field of 1000 and the enemy 300 away, it runs 500 - 300 + 200 = 400 and ends 700 from
  // the fighter, 200 past half the field.
  const float distance = field * 0.5f - std::fabs(offset()) + runOffBeyondField;
  startSlide(isLeft ? -distance : distance, runOffSlideSeconds);
  setPose(EnemyAnimation::PrepareAttack, "prepare_attack");
  // Keeps checkFighter from replacing the pose during the run.
  recoiling = true;
  co_await platform::seconds(runOffSeconds);
  object().setActive(false);
}

void Enemy::startSlide(float distance, float duration) {
  // The first slide wins: a later request is dropped, not queued.
  if (sliding) return;
  slideStart = object().transform().localPosition;
  slideDistance = distance;
  slideDuration = duration;
  sliding = true;
  slideElapsed = 0;
}

void Enemy::placeAt(float pos) {
  // A running slide would overwrite the new position on the next update. Cancelling it here skips
  // onSlideEnd.
  sliding = false;
  object().transform().localPosition.x = pos;
}

}  // namespace dojo::combat
