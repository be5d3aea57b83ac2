// The look and sound of the fighter's moves: which "animationNumber" value and animator state
// each action plays, the strike sounds, the camera shake and facing the struck side.
#include "combat/CameraShake.h"
#include "combat/MoveTable.h"
#include "combat/PlayerFighter.h"
#include "platform/helpers/Random.h"
#include "platform/objects/Object.h"

namespace dojo::combat {
namespace {

constexpr float shakeAmount = 0.4f;
constexpr float comboShakeDuration = 0.0006f;
constexpr float powerShakeDuration = 0.0007f;
constexpr float bodyScale = 1.1f;

}  // namespace

void PlayerFighter::setAnimationSpeed(float speed) {
  if (animator) animator->setSpeed(speed);
}

void PlayerFighter::setAnimationNumber(int value) {
  if (animator) animator->setInteger(animationParameter, value);
}

void PlayerFighter::playMove(int value) {
  if (animator) animator->play(moveState(value));
}

void PlayerFighter::returnToIdle() {
  setAnimationNumber(move::idle);
  currentAnimation = move::idle;
  playMove(move::idle);
}

void PlayerFighter::playVictory() {
  // A timer left running would let updateIdleTimer() replace the victory pose with the idle one.
  stopIdleTimer();
  currentAnimation = move::victory;
  setAnimationNumber(move::death);
  playMove(move::victory);
}

void PlayerFighter::startIdleTimer() {
  idleTimerRunning = true;
  // Starting again from zero lets each further combo strike push back the return to idle.
  idleTimer = 0;
}

void PlayerFighter::stopIdleTimer() {
  idleTimerRunning = false;
  idleTimer = 0;
}

// Hangs the body on the anchor of the struck side and mirrors it through the sign of the x scale:
// positive for left, negative for right. Position and scale are set after the change of parent, so
// they are relative to the new anchor. Without an anchor the body keeps its parent but still
// turns.
void PlayerFighter::faceSide(bool isLeft) {
  if (body == nullptr) return;
  platform::Object* anchor = isLeft ? faceLeftAnchor : faceRightAnchor;
  if (anchor != nullptr) body->setParent(anchor);
  body->transform().localPosition = {};
  body->transform().localScale = {isLeft ? bodyScale : -bodyScale, bodyScale, bodyScale};
}

void PlayerFighter::comboMove() {
  // While a weapon is being obtained, the strike still counts but plays no move, sound or shake
  // over that animation.
  if (obtaining) return;
  platform::Random& random = platform::Random::shared();
  // Draws 7, 8 and 9 out of 0 to 9 shake the camera, so about three combo strikes in ten do.
  if (cameraShake != nullptr && random.rangeInclusive(0, 9) > 6)
    cameraShake->shake(shakeAmount, comboShakeDuration);
  // A new value is chosen only when a combo begins. During one, currentAnimation stays as it is,
  // so bare hands keep the combo they drew first.
  if (!move::isCombo(currentAnimation)) {
    int value = 0;
    switch (carried) {
      case WeaponKind::Katana:
        value = move::katanaCombo;
        break;
      case WeaponKind::Disc:
        value = move::discCombo;
        break;
      case WeaponKind::Scythe:
        value = move::scytheCombo;
        break;
      case WeaponKind::None:
        value = random.rangeInclusive(move::handComboFirst, move::handComboLast);
        break;
    }
    setAnimationNumber(value);
    currentAnimation = value;
    playMove(value);
  } else {
    // The animator's own transitions carry the combo on.
    setAnimationNumber(currentAnimation);
  }
  strikeSounds.play(currentAnimation, random);
  // A combo pose has to be ended by time: if no further strike comes within about a beat,
  // updateIdleTimer() returns the fighter to idle.
  startIdleTimer();
}

void PlayerFighter::powerMove() {
  if (obtaining) return;
  platform::Random& random = platform::Random::shared();
  if (cameraShake != nullptr) cameraShake->shake(shakeAmount, powerShakeDuration);
  int value = currentAnimation;
  switch (carried) {
    case WeaponKind::Scythe:
      value = move::scythePower;
      break;
    case WeaponKind::Katana:
      value = random.rangeInclusive(move::katanaPowerFirst, move::katanaPowerLast);
      break;
    case WeaponKind::None:
      value = random.rangeInclusive(move::handPowerFirst, move::handPowerLast);
      break;
    // The disc has no power move, so the current pose stays and only the sound plays. strikeSide()
    // throws a disc before it gets this far, except in a free swing.
    case WeaponKind::Disc:
      break;
  }
  if (carried != WeaponKind::Disc) {
    playMove(value);
    currentAnimation = value;
  }
  strikeSounds.play(currentAnimation, random);
  // An earlier combo may have left the timer running, which would cut this move short.
  stopIdleTimer();
}

// Draws again until the value differs, so the same move is not shown twice in a row. With a range
// of 4 to 6 and 5 playing, the result is 4 or 6. The range needs at least two values: with a
// single one already playing, the loop would never end.
int PlayerFighter::drawDifferentMove(int first, int last) {
  platform::Random& random = platform::Random::shared();
  int value = random.rangeInclusive(first, last);
  while (value == currentAnimation) value = random.rangeInclusive(first, last);
  return value;
}

void PlayerFighter::reachMove() {
  const int value = drawDifferentMove(move::reachFirst, move::reachLast);
  setAnimationNumber(value);
  // Stored after the draw, which compares against the old value, and kept so that the next draw
  // avoids this move.
  currentAnimation = value;
  playMove(value);
  strikeSounds.play(value, platform::Random::shared());
  stopIdleTimer();
}

void PlayerFighter::chargeMove() {
  const int value = drawDifferentMove(move::chargeFirst, move::chargeLast);
  setAnimationNumber(value);
  currentAnimation = value;
  playMove(value);
  strikeSounds.play(value, platform::Random::shared());
  // As with a reach, no timed return to idle follows, so a timer left by an earlier combo has to
  // stop.
  stopIdleTimer();
}

}  // namespace dojo::combat
