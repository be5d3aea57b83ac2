/*
 * Drives the fighter frame by frame: update() advances the pose, flash, slide and idle timer, then
 * takes actions either from the touch controls or from a recorded list. Both sources call the same
 * strikeSide(), downAction() and upAction(), so a replay passes through the same rules as live
 * play. start() chooses between recording and replaying and sets the health, so it has to run
 * before the first update. Live actions are stored with the song time and positions, and
 * replayStep() puts those positions back before a strike.
 */
#include "combat/PlayerFighter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "combat/Enemy.h"
#include "combat/MoveTable.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/DifficultyRules.h"
#include "session/LevelDirector.h"
#include "session/NumberText.h"

namespace dojo::combat {
namespace {

bool isReplay() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr && director->setup.isReplay;
}

// Without a level director the fighter is treated as practising.
session::Difficulty difficulty() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  return director != nullptr ? director->setup.difficulty : session::Difficulty::Practice;
}

}  // namespace

void PlayerFighter::awakeInstance() { becomeTarget(); }

void PlayerFighter::start() {
  actionLog.clear();
  if (isReplay()) {
    recordedActions = actionsToReplay ? actionsToReplay() : std::vector<RecordedAction>{};
    replayActionIndex = 0;
    // Keeps the touch controls out of a replay. update() tests for a replay before it looks at
    // inputBlocked, so the recorded actions still play.
    inputBlocked = true;
    isRecording = false;
  } else {
    isRecording = true;
    recordedActions.clear();
  }
  damageTaken = 0;
  platform::log::info("CURRENT DIFFICULTY IS " + std::string(platform::enumName(difficulty())) +
                      " -----------");
  maxHealth = config.maxHealth;
  // Integer division drops the remainder: 5 becomes 2. It comes before health and startMaxHealth
  // copy the value, so all three agree.
  if (session::rulesOf(difficulty()).halvesHealth) maxHealth /= 2;
  health = maxHealth;
  startMaxHealth = maxHealth;
  if (displays.healthText != nullptr) displays.healthText->text = std::to_string(health);
  installIdleClip(WeaponKind::None);
  x = object().transform().localPosition.x;
}

void PlayerFighter::update() {
  const float dt = static_cast<float>(time().deltaTime());
  if (animator) animator->update(dt);
  // Hidden first and shown again only just before readInput(), so each early return in between
  // leaves the controls off the screen.
  if (controls != nullptr) controls->visible = false;
  const session::LevelDirector* director = session::LevelDirector::instance();
  // The animator has already advanced at this point, so poses keep moving in a pause while the
  // timers, the slide and the input stand still.
  if (director != nullptr && director->paused) return;
  timeSinceScore += dt;
  if (carried == WeaponKind::Katana) {
    if (StrikeRange* range = StrikeRange::instance()) range->fillToStage();
  }
  if (dead) return;
  // These run ahead of the intro and results checks, so a flash or slide already begun can finish
  // while new actions are refused.
  updateFlash(dt);
  updateSlide(dt);
  updateIdleTimer(dt);
  if (director != nullptr && director->introRunning) return;
  // The results' buttons take the arrows and the pad: moving between them swings no blade.
  if (director != nullptr && director->resultsShown) return;
  // A recorded action plays where the live one was read, so it meets the same stage.
  if (isReplay()) {
    replayStep();
    return;
  }
  if (inputBlocked) return;
  if (controls != nullptr) controls->visible = true;
  readInput();
}

void PlayerFighter::readInput() {
  if (controls == nullptr) return;
  using platform::TouchAction;
  // Each independently, in this order: several may fire in one frame.
  if (controls->pressed(TouchAction::Left) && !leftLocked && !inputHold) {
    // The action comes first and its record second, and the record is made even when the beat gate
    // turned the action down. A replay therefore repeats the misses too.
    strikeSide(true);
    record(ActionKind::Left);
  }
  if (controls->pressed(TouchAction::Right) && !rightLocked && !inputHold) {
    strikeSide(false);
    record(ActionKind::Right);
  }
  // Either of the two controls will do, and pressing both in one frame still makes a single
  // action.
  if ((controls->pressed(TouchAction::DownL) || controls->pressed(TouchAction::DownR)) && !downLocked &&
      !inputHold) {
    downAction();
    record(ActionKind::Down);
  }
  if ((controls->pressed(TouchAction::UpL) || controls->pressed(TouchAction::UpR)) && !upLocked &&
      !inputHold) {
    upAction();
    record(ActionKind::Up);
  }
}

void PlayerFighter::updateFlash(float dt) {
  if (!flashing) return;
  flashTime += dt;
  float alpha = 0;
  // The strength climbs towards 0.3 in the first 0.06 seconds, starts again from 0.5 and falls to
  // about 0.1 just before 0.3 seconds, then goes to zero. At 0.03 seconds it is 0.15, at 0.18
  // seconds 0.3.
  if (flashTime < 0.06f) {
    alpha = std::clamp(flashTime / 0.1f, 0.0f, 1.0f) * 0.5f;
  } else if (flashTime < 0.3f) {
    alpha = 0.5f - std::clamp((flashTime - 0.06f) / 0.3f, 0.0f, 1.0f) * 0.5f;
  } else {
    // The loop below still runs in this last frame and writes an alpha of zero; leaving early here
    // would keep the images tinted.
    flashing = false;
  }
  flashAlpha = alpha;
  for (platform::Image* image : displays.flashImages) {
    if (image != nullptr) image->color.a = static_cast<std::uint8_t>(std::lround(alpha * 255));
  }
}

void PlayerFighter::startFlash() {
  flashing = true;
  flashTime = 0;
}

void PlayerFighter::updateSlide(float dt) {
  platform::Vec3& position = object().transform().localPosition;
  // Read before the slide moves the fighter, so during a slide x holds the position from the start
  // of this step, not its result.
  x = position.x;
  if (!sliding) return;
  slideElapsed += dt;
  // A travel time of zero goes straight to the other branch, which avoids the division and lands
  // exactly on slideTo.
  if (slideElapsed < config.strikeTravelTime) {
    const float t = std::clamp(slideElapsed / config.strikeTravelTime, 0.0f, 1.0f);
    position = slideFrom + (slideTo - slideFrom) * t;
  } else {
    position = slideTo;
    sliding = false;
  }
}

void PlayerFighter::updateIdleTimer(float dt) {
  if (!idleTimerRunning) return;
  idleTimer += dt;
  const session::LevelDirector* director = session::LevelDirector::instance();
  const float beatDuration = director != nullptr ? director->beatDuration : 0;
  // The wait is slightly longer than a beat: 0.535 seconds for a beat of 0.5. Since comboMove()
  // restarts the timer, striking once per beat keeps the combo pose going. Without a director the
  // limit is zero and the pose ends at the next update.
  if (idleTimer < beatDuration * 1.07f) return;
  stopIdleTimer();
  returnToIdle();
}

void PlayerFighter::record(ActionKind kind) {
  if (!isRecording) return;
  const session::LevelDirector* director = session::LevelDirector::instance();
  const SpawnDirector* spawner = SpawnDirector::instance();
  RecordedAction action;
  action.kind = kind;
  action.time = director != nullptr ? director->songTime : 0;
  // Although the strike has already been carried out, this is still where it began: strikeSide()
  // only prepares the slide, and updateSlide() moves the fighter in later frames.
  action.snapshot.fighterX = object().transform().localPosition.x;
  if (spawner != nullptr) action.snapshot.enemyStamps = spawner->snapshotPositions();
  actionLog += "RECORDING ACTION: " + std::string(platform::enumName(kind)) +
               "  time = " + session::numberText(action.time) + "\n";
  for (const session::PositionStamp& stamp : action.snapshot.enemyStamps) {
    actionLog += "enemy recorded: " + stamp.enemyId + "\n";
  }
  recordedActions.push_back(std::move(action));
}

void PlayerFighter::replayStep() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (!isReplay() || director == nullptr) return;
  // Past the last action the replay has nothing more to do, and the stage simply runs on.
  if (replayActionIndex < 0 || replayActionIndex >= static_cast<int>(recordedActions.size())) return;
  // A copy: the action may outlive a restart that replaces the list.
  const RecordedAction action = recordedActions[static_cast<std::size_t>(replayActionIndex)];
  const float songTime = director->songTime;
  // The live action was read in the frame whose song time this is.
  if (songTime < action.time) return;
  actionLog += "PLAY ACTION: " + std::string(platform::enumName(action.kind)) +
               " act_time = " + session::numberText(action.time) +
               "    cur_time = " + session::numberText(songTime) +
               "   diff = " + session::numberText(songTime - action.time) + "\n";
  switch (action.kind) {
    case ActionKind::Up:
      upAction();
      break;
    case ActionKind::Down:
      downAction();
      break;
    case ActionKind::Left:
    case ActionKind::Right:
      // Where the fighter stood, mid-slide or not: ending a slide here would leave it short of
      // where the live run's slide took it.
      object().transform().localPosition.x = action.snapshot.fighterX;
      // Offsets are measured from here by this very strike.
      x = action.snapshot.fighterX;
      // The stamps go on before the strike, which picks its target by distance. Up and down
      // actions skip this, as they only change the charges or the strike range.
      applyPositionStamps(action.snapshot.enemyStamps);
      strikeSide(action.kind == ActionKind::Left);
      break;
  }
  // At most one action plays per frame, so two recorded in the same frame play in successive ones.
  ++replayActionIndex;
}

void PlayerFighter::applyPositionStamps(const std::vector<session::PositionStamp>& stamps) {
  SpawnDirector* spawner = SpawnDirector::instance();
  if (spawner == nullptr) return;
  for (const session::PositionStamp& stamp : stamps) {
    Enemy* found = nullptr;
    // A stamp does not say which side its enemy was on, so the left list is searched first and
    // then the right.
    for (const auto* list : {&spawner->leftEnemies, &spawner->rightEnemies}) {
      auto match = std::ranges::find_if(*list, [&](const Enemy* e) { return e->spawnId == stamp.enemyId; });
      if (match != list->end()) {
        found = *match;
        break;
      }
    }
    if (found == nullptr) {
      // A missing enemy costs only its own stamp; the others are still applied and the strike goes
      // ahead.
      platform::log::error("APPLY POS STAMP ERROR: no enemy found " + stamp.enemyId);
      continue;
    }
    // Only the position: a slide (a push-back, a side switch) goes on as it did live.
    found->object().transform().localPosition.x = stamp.x;
  }
}

void PlayerFighter::releaseAnimationTextures() {
  if (releaseTextures) releaseTextures();
}

}  // namespace dojo::combat
