// The fighter's actions: the beat gate, strikes, the up and down actions, enemy hits with stun
// and death, and the shield.
#include <algorithm>

#include "combat/MoveTable.h"
#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "combat/StrikeResolution.h"
#include "combat/UiPulses.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"
#include "session/DifficultyRules.h"
#include "session/GameTuning.h"
#include "session/LevelDirector.h"

namespace dojo::combat {

// Judges one action and books the consequences at once, so it must be called just once per action:
// a second call would count another combo hit or another miss. Without a level director nothing is
// ever on the beat and the action is refused.
bool PlayerFighter::checkRhythm(std::optional<ActionKind> kind) {
  session::LevelDirector* director = session::LevelDirector::instance();
  if (director == nullptr) return false;
  const bool onBeat = director->isActionOnBeat();
  if (kind) director->noteActionTiming(*kind, onBeat);
  if (onBeat) {
    director->addComboHit();
    return true;
  }
  ++director->misses;
  if (audioSource != nullptr && missSound) audioSource->playOneShot(missSound);
  if (displays.missMarker != nullptr) displays.missMarker->show();
  if (SpawnDirector* spawner = SpawnDirector::instance()) spawner->missSlow();
  director->breakCombo(false);
  return false;
}

void PlayerFighter::strikeSide(bool isLeft) {
  if (!checkRhythm(isLeft ? ActionKind::Left : ActionKind::Right)) return;
  // A free swing is for show: it picks the move by the charges but spends none, and it touches no
  // enemy and no weapon use.
  if (freeSwing) {
    faceSide(isLeft);
    if (charges <= 0) {
      comboMove();
    } else {
      powerMove();
    }
    return;
  }
  // A disc flies off without a check for an enemy in reach, so a throw always costs a use. The
  // charges stay untouched. useWeapon() comes last because it may drop the weapon, and comboMove()
  // chooses its move by the one carried.
  if (carried == WeaponKind::Disc) {
    throwDisc(discLauncher, isLeft, discSpeed);
    faceSide(isLeft);
    comboMove();
    useWeapon();
    return;
  }
  SpawnDirector* spawner = SpawnDirector::instance();
  if (spawner == nullptr) return;
  session::LevelDirector* director = session::LevelDirector::instance();
  const StrikeContext context{.range = StrikeRange::instance(),
                              .weapon = carried,
                              .strikeOffset = config.strikeOffset,
                              .multiplierLevel = director != nullptr ? director->multiplierLevel : 1,
                              .warmUp = director != nullptr && director->warmUpActive,
                              .score = [this](int points) { addScore(points); }};
  // Kept aside because charges is cleared before the strike resolves, while the choice of move
  // further down still needs the old count. Clearing first also means that charges gained during
  // the strike are not wiped. Three charges strike with a value of 4, since one is added for the
  // blow itself.
  const int spent = charges;
  StrikeResult result;
  if (spent > 0) {
    charges = 0;
    refreshChargeBar(0);
    result = chargedStrike(context, *spawner, isLeft, spent + 1);
  } else {
    result = strike(context, *spawner, isLeft);
  }
  // Counted ahead of the return below, so a warm-up hit does not depend on nothingInReach.
  if (result.warmUpHit && director != nullptr) director->addWarmUpHit();
  // Nothing struck: no move, no slide, no weapon use; spent charges are lost.
  if (result.nothingInReach) return;

  if (StrikeRange* range = StrikeRange::instance()) range->shrinkStep();
  faceSide(isLeft);
  if (spent <= 0) {
    comboMove();
  } else {
    powerMove();
  }
  // Only the end points are set here; updateSlide() does the moving. From x = 100, a slide
  // distance of 60 to the left ends at 40. A strike in the middle of a slide starts the new one
  // from wherever the fighter is.
  const platform::Vec3 position = object().transform().localPosition;
  slideFrom = position;
  slideElapsed = 0;
  slideTo = position;
  slideTo.x += isLeft ? -result.slideDistance : result.slideDistance;
  sliding = true;
  if (carried == WeaponKind::None) return;
  useWeapon();
}

void PlayerFighter::useWeapon() {
  // With one use left, the text shows 0 and the weapon is then dropped.
  weaponUses -= 1;
  if (displays.weaponUsesText != nullptr) displays.weaponUsesText->text = std::to_string(weaponUses);
  if (weaponUses <= 0) dropWeapon();
}

void PlayerFighter::downAction() {
  if (!checkRhythm(ActionKind::Down)) return;
  reachMove();
  if (StrikeRange* range = StrikeRange::instance()) range->grow();
}

void PlayerFighter::upAction() {
  if (!checkRhythm(ActionKind::Up)) return;
  // An up action at the limit adds no charge but still pulses and plays its move. As charges runs
  // from 0 to maxCharges, chargeFill needs one entry more than maxCharges.
  charges = std::min(charges + 1, maxCharges);
  if (uiPulses != nullptr) uiPulses->showChargePulse();
  refreshChargeBar(config.chargeFill[static_cast<std::size_t>(charges)]);
  chargeMove();
}

bool PlayerFighter::landHit(bool isLeft, int damage) {
  // Ignored hits return true as well, because false tells the caller that the shield took the
  // blow.
  if (isStunnedNow || dead || invincible) return true;
  session::LevelDirector* director = session::LevelDirector::instance();
  const bool costsHealth = director != nullptr && session::rulesOf(director->setup.difficulty).costsHealth;
  // Where hits cost no health, this branch comes before the shield is looked at, so a raised
  // shield absorbs nothing. A missing director is treated the same way: stun and flash, but no
  // damage.
  if (!costsHealth) {
    stun();
    if (director != nullptr) director->breakCombo(true);
    startFlash();
    return true;
  }
  if (shieldUp) {
    // Remembered for shieldRun(), which breaks the combo if the shield ends without having stopped
    // a hit. The shield stays up, so it can absorb several hits in its time.
    shieldAbsorbed = true;
    if (SpawnDirector* spawner = SpawnDirector::instance()) spawner->parrySlow();
    return false;
  }
  // Runs before die(), while dead is still false, so the hurt pose is set first and the death pose
  // then replaces it.
  stun();
  health -= damage;
  damageTaken += damage;
  if (director != nullptr) director->breakCombo(true);
  refreshHealthDisplay();
  startFlash();
  if (health > 0) return true;
  die(isLeft);
  return true;
}

void PlayerFighter::die(bool isLeft) {
  session::LevelDirector* director = session::LevelDirector::instance();
  faceSide(isLeft);
  currentAnimation = move::death;
  setAnimationNumber(move::death);
  if (animator) animator->play(moveState(move::death));
  stopIdleTimer();
  if (director != nullptr) {
    // Ties the speed of the death pose to the song: 0.7 at 130 beats per minute, 0.35 at 65.
    setAnimationSpeed(director->bpm * 0.7f / 130);
    director->finishDefeat();
    if (director->results.reportStat) director->results.reportStat(session::StatKind::Died, 1);
  }
  // Silences the source before the hurt sound below; the other way round, the sound would be cut
  // off.
  if (audioSource != nullptr) audioSource->stop();
  dead = true;
  if (audioSource != nullptr && hurtSound) audioSource->playOneShot(hurtSound);
  if (SpawnDirector* spawner = SpawnDirector::instance()) spawner->clearForMiniboss();
  // noGameOver holds back only this slowdown; the defeat has already been reported to the
  // director.
  if (!noGameOver && director != nullptr) director->startDeathSlowdown();
}

void PlayerFighter::stun() {
  const session::GameTuning* tuning = session::GameTuning::instance();
  const session::LevelDirector* director = session::LevelDirector::instance();
  // The stun lasts a number of beats: 2 beats of 0.5 seconds make 1 second. If the tuning or the
  // director is absent, it is zero.
  const float seconds =
      (tuning != nullptr ? tuning->stunBeats : 0) * (director != nullptr ? director->beatDuration : 0);
  // An earlier stun still waiting would otherwise clear isStunnedNow in the middle of the new one.
  stopSequence(stunSequence);
  stunSequence = startSequence(stunRun(seconds));
  if (!dead) {
    setAnimationNumber(move::hurt);
    if (animator) animator->play(moveState(move::hurt));
    currentAnimation = move::hurt;
    if (audioSource != nullptr && hurtSound) audioSource->playOneShot(hurtSound);
  }
  if (StrikeRange* range = StrikeRange::instance()) range->startShrink();
}

platform::Sequence PlayerFighter::stunRun(float seconds) {
  currentAnimation = move::hurt;
  setAnimationNumber(move::hurt);
  isStunnedNow = true;
  co_await platform::seconds(seconds);
  isStunnedNow = false;
  // A fighter that died meanwhile keeps its death pose.
  if (dead) co_return;
  setAnimationNumber(move::idle);
  currentAnimation = move::idle;
}

void PlayerFighter::activateShield() {
  // No control of the player's is bound to the shield, so it is no action to time.
  if (!checkRhythm(std::nullopt)) return;
  session::LevelDirector* director = session::LevelDirector::instance();
  if (director == nullptr || !director->isActionOnBeat()) {
    shieldUp = false;
    shieldAbsorbed = false;
    if (displays.shieldVisual != nullptr) displays.shieldVisual->setActive(false);
    return;
  }
  // The previous run has to stop first, or its end would lower the new shield too early.
  stopSequence(shieldSequence);
  shieldSequence = startSequence(shieldRun(config.shieldDuration));
}

platform::Sequence PlayerFighter::shieldRun(float seconds) {
  shieldUp = true;
  if (displays.shieldVisual != nullptr) displays.shieldVisual->setActive(true);
  co_await platform::seconds(seconds);
  shieldUp = false;
  if (displays.shieldVisual != nullptr) displays.shieldVisual->setActive(false);
  // Raising the shield has a price: if no hit met it before the time ran out, the combo breaks.
  if (!shieldAbsorbed) {
    if (session::LevelDirector* director = session::LevelDirector::instance()) director->breakCombo(true);
  }
  // Cleared so that the next shield has to absorb a hit of its own.
  shieldAbsorbed = false;
}

}  // namespace dojo::combat
