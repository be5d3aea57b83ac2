// The fighter's numbers and what shows them: health, charges, score with its popups, weapons,
// and the return to the start state for a restart.
#include <algorithm>

#include "combat/MoveTable.h"
#include "combat/PlayerFighter.h"
#include "combat/ScorePopup.h"
#include "combat/UiPulses.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiElement.h"
#include "session/LevelDirector.h"

namespace dojo::combat {
namespace {

// A popup waits until this long after the previous one, so quick kills leave one by one.
constexpr float popupSpacingSeconds = 0.25f;

// The count is dropped quietly when there is no level director or its results have no reportStat
// handler, so callers need not check for a running level.
void reportStat(session::StatKind kind, int count) {
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director != nullptr && director->results.reportStat) director->results.reportStat(kind, count);
}

}  // namespace

void PlayerFighter::refreshHealthDisplay() {
  if (displays.healthBar != nullptr) {
    // The casts keep the division from truncating to whole numbers: 30 of 120 fills 0.25. A
    // maximum of 0 or less gives an empty bar instead of a division by zero.
    displays.healthBar->fillAmount =
        maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
  }
  if (displays.healthText != nullptr) displays.healthText->text = std::to_string(health);
}

void PlayerFighter::addHealth(int amount, bool fromAbility) {
  if (fromAbility) platform::log::info("Ability change hp: " + std::to_string(amount));
  health += amount;
  // Only changes that do not come from an ability are capped here: at 90 of 100, adding 20 gives
  // 100, but 110 with fromAbility.
  if (!fromAbility) health = std::min(health, maxHealth);
  if (uiPulses != nullptr) uiPulses->restartHealthPulse();
  refreshHealthDisplay();
}

void PlayerFighter::multiplyHealth(int factor) {
  health *= factor;
  if (uiPulses != nullptr) uiPulses->restartHealthPulse();
  health = std::min(health, maxHealth);
  refreshHealthDisplay();
}

void PlayerFighter::refreshChargeBar(float fill) {
  if (displays.chargeBar != nullptr) displays.chargeBar->fillAmount = fill;
}

void PlayerFighter::addCharges(int amount, bool /*fromAbility*/) {
  charges += amount;
  if (uiPulses != nullptr) uiPulses->showChargePulse();
  // The clamp has to come before the table lookup because charges is the index: with maxCharges 3,
  // 2 plus 5 gives 7 and is held at 3, and a negative total is held at 0. chargeFill therefore
  // needs at least maxCharges + 1 entries.
  charges = std::clamp(charges, 0, maxCharges);
  refreshChargeBar(config.chargeFill[static_cast<std::size_t>(charges)]);
}

void PlayerFighter::multiplyCharges(int factor) {
  charges *= factor;
  if (uiPulses != nullptr) uiPulses->showChargePulse();
  charges = std::clamp(charges, 0, maxCharges);
  refreshChargeBar(config.chargeFill[static_cast<std::size_t>(charges)]);
}

void PlayerFighter::clearCharges() {
  charges = 0;
  refreshChargeBar(config.chargeFill[0]);
}

void PlayerFighter::showScore() {
  for (platform::Text* text : displays.scoreTexts) {
    if (text != nullptr) text->text = std::to_string(score);
  }
}

void PlayerFighter::addScore(int points) {
  score += points;
  showScore();

  // What is left of the spacing since the last score: 0.1 s after it the popup waits 0.15 s, while
  // 1 s after it the delay is -0.75 and the popup does not wait. It must be computed before
  // timeSinceScore goes back to 0.
  const float delay = popupSpacingSeconds - timeSinceScore;
  timeSinceScore = 0;
  if (displays.scorePopupParent != nullptr) {
    platform::Object& made =
        displays.scorePopupTemplate.instantiate(*displays.scorePopupParent, platform::Transform{});
    ScorePopup* popup = made.getComponent<ScorePopup>();
    if (popup == nullptr) popup = &made.addComponent<ScorePopup>();
    popup->begin(points, delay, config.scorePopup);
  }

  // The kill is credited to the weapon carried at this moment, so a caller that also drops the
  // weapon has to add the score first.
  switch (carried) {
    case WeaponKind::Katana:
      ++katanaKills;
      break;
    case WeaponKind::Disc:
      ++discKills;
      break;
    case WeaponKind::Scythe:
      ++scytheKills;
      break;
    case WeaponKind::None:
      break;
  }
}

// Unlike addScore, this makes no popup, counts no kill and leaves timeSinceScore alone.
void PlayerFighter::multiplyScore(int factor) {
  score *= factor;
  showScore();
}

void PlayerFighter::installIdleClip(WeaponKind kind) {
  if (!animator) return;
  platform::AnimatorOverrides overrides = animator->overrides();
  const platform::AnimationClip& clip = idleClips[static_cast<std::size_t>(kind)];
  // An entry without a name means the kind has no idle clip of its own, so the override is taken
  // off instead of being replaced by an empty clip.
  if (clip.name.empty()) {
    overrides.restore(idleClipName);
  } else {
    overrides.replace(idleClipName, clip);
  }
  animator->setOverrides(std::move(overrides));
}

void PlayerFighter::equipWeapon(WeaponKind kind, int uses) {
  // Picking up the kind already carried only sets the uses; the obtain sequence, the pickup sound
  // and the idle clip are for a change of weapon.
  if (kind == carried) {
    weaponUses = uses;
    return;
  }
  weaponUses = uses;
  carried = kind;
  idleTimer = 0;
  if (displays.weaponPanel != nullptr) displays.weaponPanel->show();
  if (displays.weaponUsesText != nullptr) displays.weaponUsesText->text = std::to_string(uses);
  // Stays null for None, which leaves the icon as it was.
  const std::string* sprite = nullptr;
  switch (kind) {
    case WeaponKind::Scythe:
      sprite = &displays.scytheSprite;
      startSequence(obtainRun(std::string(obtainStates[2])));
      break;
    case WeaponKind::Disc:
      sprite = &displays.discSprite;
      startSequence(obtainRun(std::string(obtainStates[1])));
      break;
    case WeaponKind::Katana:
      sprite = &displays.katanaSprite;
      startSequence(obtainRun(std::string(obtainStates[0])));
      break;
    case WeaponKind::None:
      break;
  }
  if (sprite != nullptr && displays.weaponIcon != nullptr) displays.weaponIcon->sprite = *sprite;
  strikeSounds.playPickup(kind, platform::Random::shared());
  currentAnimation = move::idle;
  installIdleClip(kind);
}

// Keeps obtaining set across one physics step while the obtain animation starts. The state name is
// taken by value because the coroutine outlives the call that started it. If the sequence is
// stopped during the wait, the last line does not run, so resetForRestart has to clear obtaining
// itself.
platform::Sequence PlayerFighter::obtainRun(std::string state) {
  if (animator) animator->play(state);
  obtaining = true;
  co_await platform::physicsStep();
  obtaining = false;
}

void PlayerFighter::dropWeapon() {
  installIdleClip(WeaponKind::None);
  carried = WeaponKind::None;
  weaponUses = 0;
  if (displays.weaponPanel != nullptr) displays.weaponPanel->hide();
}

void PlayerFighter::reportWeaponKills() {
  reportStat(session::StatKind::KatanaKills, katanaKills);
  reportStat(session::StatKind::DiscKills, discKills);
  reportStat(session::StatKind::ScytheKills, scytheKills);
}

// The order matters: sequences are stopped before the flags they set are cleared, maxHealth is
// restored before health is copied from it, and the kill counts are reported before they are
// zeroed.
void PlayerFighter::resetForRestart() {
  actionLog.clear();
  stopAllSequences();
  const session::LevelDirector* director = session::LevelDirector::instance();
  // A replay keeps its recorded actions and goes back to the first one with input blocked. Any
  // other run, including one without a director, starts with an empty recording.
  if (director != nullptr && director->setup.isReplay) {
    replayActionIndex = 0;
    inputBlocked = true;
  } else {
    recordedActions.clear();
  }
  damageTaken = 0;
  dead = false;
  maxHealth = startMaxHealth;
  isStunnedNow = false;
  obtaining = false;
  // A slide or shield cut short by the restart would otherwise carry on into the new run.
  sliding = false;
  if (displays.shieldVisual != nullptr) displays.shieldVisual->setActive(false);
  dropWeapon();
  setAnimationSpeed((director != nullptr ? director->bpm : 0) / 125);
  returnToIdle();
  health = maxHealth;
  shieldUp = shieldAbsorbed = false;
  if (displays.healthBar != nullptr) displays.healthBar->fillAmount = 1;
  if (displays.healthText != nullptr) displays.healthText->text = std::to_string(health);
  score = 0;
  reportWeaponKills();
  katanaKills = discKills = scytheKills = 0;
  clearCharges();
  showScore();
  object().transform().localPosition = {1, 50, 0};
  if (resetStageEffects) resetStageEffects();
  stopIdleTimer();
}

}  // namespace dojo::combat
