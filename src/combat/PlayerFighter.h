// The player's fighter in the middle of the stage: reads the six actions every frame, passes
// each through the level director's beat gate and turns accepted ones into strikes, charges
// and reach; owns health, charges, the carried weapon, the score, the slide towards a struck
// enemy, stun and death, and records (or replays) its actions. The scene's instance and the
// enemies' target. Main thread (frames and timed sequences).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/CombatTypes.h"
#include "combat/FighterConfig.h"
#include "combat/FighterDisplays.h"
#include "combat/FighterTarget.h"
#include "combat/FlyingDisc.h"
#include "combat/StrikeSounds.h"
#include "platform/drawing/Animator.h"
#include "platform/objects/SingletonComponent.h"
#include "platform/objects/Vec3.h"
#include "session/RecordedAction.h"

namespace dojo::platform {
class AudioSource;
class Object;
class TouchControls;
struct AudioClip;
}  // namespace dojo::platform

namespace dojo::combat {

using session::ActionSnapshot;
using session::RecordedAction;

class CameraShake;
class UiPulses;

class PlayerFighter : public platform::SceneSingleton<PlayerFighter>, public FighterTarget {
 public:
  static constexpr int maxCharges = 5;
  static constexpr float discSpeed = 1000;

  // The scene's fighter (the enemies reach the same object as their FighterTarget).
  using platform::SceneSingleton<PlayerFighter>::instance;

  // --- Configuration (the scene's) ---
  FighterConfig config;
  FighterDisplays displays;
  platform::TouchControls* controls = nullptr;
  std::optional<platform::Animator> animator;        // absent: no poses, the rest plays unchanged
  std::array<platform::AnimationClip, 4> idleClips;  // by WeaponKind
  std::shared_ptr<const platform::AudioClip> hurtSound;
  std::shared_ptr<const platform::AudioClip> missSound;
  platform::AudioSource* audioSource = nullptr;
  platform::Object* body = nullptr;
  platform::Object* faceLeftAnchor = nullptr;
  platform::Object* faceRightAnchor = nullptr;
  StrikeSounds strikeSounds;
  UiPulses* uiPulses = nullptr;
  CameraShake* cameraShake = nullptr;  // may be absent
  DiscLauncher discLauncher;
  // The arena's stage effects (reset with the fighter) and the character animation asset's
  // texture release; absent parts are skipped.
  std::function<void()> resetStageEffects;
  std::function<void()> releaseTextures;
  // In a replay: the recorded actions of the replay being played.
  std::function<std::vector<RecordedAction>()> actionsToReplay;

  // --- State ---
  int health = 0;
  int maxHealth = 0;
  int startMaxHealth = 0;
  int damageTaken = 0;
  int charges = 0;
  WeaponKind carried = WeaponKind::None;
  int weaponUses = 0;
  int score = 0;
  int katanaKills = 0;
  int discKills = 0;
  int scytheKills = 0;
  int currentAnimation = -1;
  bool obtaining = false;
  bool isStunnedNow = false;
  bool dead = false;
  bool invincible = false;
  bool noGameOver = false;
  bool shieldUp = false;
  bool shieldAbsorbed = false;
  bool inputBlocked = false;
  bool leftLocked = false;
  bool rightLocked = false;
  bool upLocked = false;
  bool downLocked = false;
  bool inputHold = false;
  bool freeSwing = false;
  bool idleTimerRunning = false;
  float idleTimer = 0;
  bool sliding = false;
  float slideElapsed = 0;
  platform::Vec3 slideFrom;
  platform::Vec3 slideTo;
  float x = 0;  // the fighter's local x, refreshed every frame
  float timeSinceScore = 0;
  bool flashing = false;
  float flashTime = 0;
  float flashAlpha = 0;  // the damage flash's strength this frame, 0 … 0.5, on the fighter's curve
  bool isRecording = false;
  std::vector<RecordedAction> recordedActions;
  int replayActionIndex = 0;
  std::string actionLog;
  platform::SequenceHandle stunSequence;
  platform::SequenceHandle shieldSequence;

  // --- Operations (on instance(), main thread) ---
  // FighterTarget: enemies and the spawn director.
  float currentX() const override { return x; }
  float strikeTravelTime() const override { return config.strikeTravelTime; }
  WeaponKind weapon() const override { return carried; }
  bool stunned() const override { return isStunnedNow; }
  void takeHit(bool isLeft, int damage) override { landHit(isLeft, damage); }
  void addHealth(int amount, bool fromAbility) override;
  void addCharges(int amount, bool fromAbility) override;
  void equipWeapon(WeaponKind kind, int uses) override;
  void resetForRestart() override;
  void releaseAnimationTextures() override;

  // An enemy's attack lands; false only when the shield absorbed it.
  bool landHit(bool isLeft, int damage);
  void multiplyHealth(int factor);
  void multiplyCharges(int factor);
  void clearCharges();
  void addScore(int points);
  void multiplyScore(int factor);
  void dropWeapon();
  void activateShield();
  void playVictory();
  void returnToIdle();
  void setInvincible(bool on) { invincible = on; }
  void reportWeaponKills();
  void onBeat() {}
  bool isStunned() const { return isStunnedNow; }
  void setAnimationSpeed(float speed);

  // The actions, as input or a replay performs them.
  void strikeSide(bool isLeft);
  void downAction();
  void upAction();

 protected:
  void awakeInstance() override;
  void start() override;
  void update() override;

 private:
  // The beat gate with its consequences: combo on a hit, miss count, sound and slowdown on a miss.
  // A player's action (a kind given) is also kept in the director's action timings.
  bool checkRhythm(std::optional<ActionKind> kind);
  void readInput();
  void record(ActionKind kind);
  void replayStep();
  void applyPositionStamps(const std::vector<session::PositionStamp>& stamps);
  void updateFlash(float dt);
  void updateSlide(float dt);
  void updateIdleTimer(float dt);
  void startFlash();
  void useWeapon();
  void die(bool isLeft);
  void stun();
  void refreshHealthDisplay();
  void refreshChargeBar(float fill);
  void showScore();
  void installIdleClip(WeaponKind kind);
  platform::Sequence stunRun(float seconds);
  platform::Sequence obtainRun(std::string state);
  platform::Sequence shieldRun(float seconds);

  // Moves (look and sound of each action).
  void faceSide(bool isLeft);
  void setAnimationNumber(int value);
  void playMove(int value);
  void comboMove();
  void powerMove();
  void reachMove();
  void chargeMove();
  void startIdleTimer();
  void stopIdleTimer();
  // A move value drawn from first … last that differs from currentAnimation.
  int drawDifferentMove(int first, int last);
};

}  // namespace dojo::combat
