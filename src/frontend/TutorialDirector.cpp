/*
 * Runs the tutorial as a state machine: `step` is the lesson under way and `wait` the one thing
 * that moves it on. The lessons go 1, 2, 3, 4, 42, 5 and then completion. Each frame
 * continueInputs() answers the awaited press and checkGoals() watches combo, reach and kills; both
 * set the next `wait` or start the next lesson. Lessons 2, 4, 42 and 5 first let enemies come,
 * then a timed sequence calls pauseLesson(), which holds them behind a panel until the player
 * strikes. Direction locks, spawner and low-pass sweeps are switched along with these changes.
 */
#include "frontend/TutorialDirector.h"

#include <algorithm>

#include "combat/PlayerFighter.h"
#include "combat/SpawnDirector.h"
#include "combat/StrikeRange.h"
#include "frontend/TutorialDemonstration.h"
#include "platform/audio/Mixer.h"
#include "platform/helpers/Log.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Time.h"
#include "platform/services/Advertising.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiElement.h"
#include "session/LevelDirector.h"
#include "session/SceneNames.h"

namespace dojo::frontend {

namespace {

using platform::TouchAction;

// Panels are optional: one that is not set is skipped, and the lesson goes on without it.
void setShown(platform::UiElement* element, bool shown) {
  if (element != nullptr) element->visible = shown;
}

// What differs between the three kill lessons.
struct KillLesson {
  // 42 is the second part of lesson 4, played between 4 and 5.
  int lesson;
  const char* startText;
  const char* pauseText;
  const char* continueText;
  // Empty for lesson 5, which ends in complete() and never logs it.
  const char* endText;
  int goal;  // kills above this end the lesson
  // `strike` is awaited while the lesson stands paused, `kills` once the player has struck and it
  // runs again.
  TutorialWait strike, kills;
  // Whether the strike range is shrunk by two steps when the lesson pauses.
  bool shrinks;
};

constexpr KillLesson killLessons[] = {
    {4, "StartStep4", "WaitAndPauseStep4", "OnStep4Continue", "Step 4 Ended", 5, TutorialWait::Lesson4Strike,
     TutorialWait::Lesson4Kills, true},
    {42, "StartStep4_2", "WaitAndPauseStep4_2", "OnStep4_2Continue", "Step 4_2 Ended", 4,
     TutorialWait::Lesson42Strike, TutorialWait::Lesson42Kills, true},
    {5, "StartStep5", "WaitAndPauseStep5", "OnStep5Continue", "", 10, TutorialWait::Lesson5Strike,
     TutorialWait::Lesson5Kills, false},
};

const KillLesson* killLesson(int lesson) {
  for (const KillLesson& k : killLessons) {
    if (k.lesson == lesson) return &k;
  }
  return nullptr;
}

}  // namespace

void TutorialDirector::start() {
  platform::Advertising::shared().showAdvertisement("tutorial");
  // The director is passed as a parameter because a coroutine keeps its parameters in its own
  // frame, whereas captures would live in this temporary lambda, which is gone after the
  // statement.
  lessonTimer_ = startSequence([](TutorialDirector& self) -> platform::Sequence {
    // The lessons begin once the music plays and its count-in is over: the song's analysis
    // takes as long as it takes, and a hint over the count-in would hide it.
    co_await platform::until([] {
      const auto* director = session::LevelDirector::instance();
      // Without a level director there is no music to wait for, so the lessons go ahead.
      return director == nullptr || (director->timerRunning && !director->introRunning);
    });
    co_await platform::seconds(startSeconds);
    // startLesson() stops lessonTimer_, which is this very sequence, so this stays the last
    // statement.
    self.startLesson(1);
  }(*this));
}

// --- The lessons ---

void TutorialDirector::startLesson(int lesson) {
  // Drops a pause still pending from the previous lesson or attempt; otherwise it would strike in
  // the middle of the new one.
  stopSequence(lessonTimer_);
  lessonsStarted.push_back(lesson);
  switch (lesson) {
    case 1:
      startLesson1();
      break;
    case 2:
      startLesson2();
      break;
    case 3:
      startLesson3();
      break;
    default:
      startKillLesson(lesson);
      break;
  }
}

void TutorialDirector::startLesson1() {
  platform::log::info("StartStep1");
  cooldown();
  step = 1;
  // The song loops because a lesson lasts as long as the player needs.
  if (auto* director = session::LevelDirector::instance()) director->loopSong = true;
  if (fighter != nullptr) {
    fighter->setInvincible(true);
    fighter->noGameOver = true;
  }
  sweep(false);
  setShown(panels.progressGroup, false);
  if (panels.progressBar != nullptr) panels.progressBar->fillAmount = 0;
  setShown(panels.comboHint, false);
  setShown(panels.intro, true);
  pause();
  showMarkers(false);
  // Every direction is locked, yet the intro can still be left: continueInputs() reads the
  // controls and not the fighter.
  setLocks(true, true, true, true);
  wait = TutorialWait::IntroStrike;
}

void TutorialDirector::startLesson2() {
  platform::log::info("StartStep2");
  cooldown();
  step = 2;
  // checkGoals() compares the kill count with this lesson's goal, so earlier kills must not count.
  if (auto* director = session::LevelDirector::instance()) director->resetKills();
  if (auto* spawner = combat::SpawnDirector::instance()) spawner->forceChunk(lesson2Chunk);
  resume();
  showMarkers(true);
  // Nothing is awaited while the enemies approach; pauseLesson(2) sets the next wait when the
  // timer runs out.
  wait = TutorialWait::None;
  lessonTimer_ = startSequence(pauseLessonLater(2));
}

// Unlike the other lessons this one neither pauses nor resumes the spawner: it closes the filter,
// shows its panel and waits for a down press, which unlocks that direction.
void TutorialDirector::startLesson3() {
  platform::log::info("StartStep3");
  cooldown();
  step = 3;
  sweep(false);
  setShown(panels.lesson3, true);
  wait = TutorialWait::Lesson3Down;
}

void TutorialDirector::startKillLesson(int lesson) {
  const KillLesson* k = killLesson(lesson);
  // A number missing from the table starts nothing and leaves `step` as it was.
  if (k == nullptr) return;
  cooldown();
  step = lesson;
  platform::log::info(k->startText);
  if (auto* director = session::LevelDirector::instance()) director->resetKills();
  const session::Chunk& chunk = lesson == 4 ? lesson4Chunk : lesson == 42 ? lesson42Chunk : lesson5Chunk;
  if (auto* spawner = combat::SpawnDirector::instance()) spawner->forceChunk(chunk);
  resume();
  showMarkers(true);
  if (lesson == 4 && panels.demonstration != nullptr) {
    const auto* director = session::LevelDirector::instance();
    const float bpm = director != nullptr ? director->bpm : 120;
    // The clip holds two strikes in one second, one per beat at 120 bpm; a song at 150 bpm plays
    // it at 1.25 to stay on the beat.
    panels.demonstration->animator.setSpeed(bpm / 120);
    panels.demonstration->animator.play(TutorialDemonstration::blastbeatState);
  }
  wait = TutorialWait::None;
  lessonTimer_ = startSequence(pauseLessonLater(lesson));
}

platform::Sequence TutorialDirector::pauseLessonLater(int lesson) {
  co_await platform::seconds(lessonPauseSeconds);
  pauseLesson(lesson);
}

void TutorialDirector::pauseLesson(int lesson) {
  if (lesson == 2) {
    platform::log::info("WaitAndPauseStep2");
    // Keeps a strike made just as the panel appears from dismissing it unread.
    cooldown();
    // Passing the fighter's own up and down locks back leaves those two unchanged. The null tests
    // only guard the reads, as setLocks() does nothing without a fighter.
    setLocks(true, true, fighter != nullptr && fighter->upLocked, fighter != nullptr && fighter->downLocked);
    pause();
    setShown(panels.lesson2Strike, true);
    sweep(false);
    wait = TutorialWait::Lesson2Strike;
    return;
  }
  const KillLesson* k = killLesson(lesson);
  if (k == nullptr) return;
  platform::log::info(k->pauseText);
  if (auto* range = combat::StrikeRange::instance(); range != nullptr && k->shrinks) {
    range->shrinkStep();
    range->shrinkStep();
  }
  // Only right stays open, the direction of the strike that continues these lessons.
  setLocks(true, false, true, true);
  pause();
  setShown(lesson == 4 ? panels.lesson4 : lesson == 42 ? panels.lesson42 : panels.lesson5, true);
  sweep(false);
  wait = k->strike;
}

void TutorialDirector::complete() {
  // Stored as soon as the last goal is met, not when the player strikes to leave the completion
  // panel.
  if (preferences != nullptr) preferences->setString("TutorialCompleted", "true");
  completed = true;
  setShown(panels.completion, true);
  wait = TutorialWait::CompletionStrike;
}

// --- Every frame ---

void TutorialDirector::update() {
  // Repeated each frame, so a resume() made by a lesson in the meantime does not last.
  if (holdPause) pause();
  // Only presses are held off by the cooldown; goals, retry and sweeps go on.
  if (!inputCooldown) continueInputs();
  checkGoals();
  if (retryPanelShown() && controls != nullptr && controls->restartPressed()) retryStep();
  runSweeps();
}

// Moves on by at most one stage per call and returns whether it did. Each branch returns at once,
// so one press cannot also answer the wait it has just set.
bool TutorialDirector::continueInputs() {
  if (controls == nullptr) return false;
  const bool right = controls->pressed(TouchAction::Right);
  const bool left = controls->pressed(TouchAction::Left);
  const bool down = controls->pressed(TouchAction::DownL) || controls->pressed(TouchAction::DownR);

  if (wait == TutorialWait::IntroStrike && right) {
    platform::log::info("OnStep1Continue");
    sweep(true);
    setShown(panels.comboHint, true);
    setShown(panels.progressGroup, true);
    setShown(panels.intro, false);
    setLocks(false, false, fighter != nullptr && fighter->upLocked,
             fighter != nullptr && fighter->downLocked);
    // Stays on through the combo lesson and the start of lesson 2, until the awaited left strike
    // turns it off.
    if (fighter != nullptr) fighter->freeSwing = true;
    wait = TutorialWait::Combo;
    return true;
  }
  if (wait == TutorialWait::Lesson2Strike && right) {
    platform::log::info("OnStep2Continue");
    sweep(true);
    setShown(panels.lesson2Strike, false);
    resume();
    wait = TutorialWait::Lesson2InReach;
    return true;
  }
  if (wait == TutorialWait::Lesson2Left && left) {
    platform::log::info("OnStep2Continue2");
    sweep(true);
    if (fighter != nullptr) fighter->freeSwing = false;
    setLocks(false, false, fighter != nullptr && fighter->upLocked,
             fighter != nullptr && fighter->downLocked);
    resume();
    setShown(panels.lesson2InReach, false);
    wait = TutorialWait::Lesson2Kills;
    return true;
  }
  for (const KillLesson& k : killLessons) {
    if (wait != k.strike || !right) continue;
    platform::log::info(k.continueText);
    sweep(true);
    setShown(k.lesson == 4 ? panels.lesson4 : k.lesson == 42 ? panels.lesson42 : panels.lesson5, false);
    resume();
    // From the kill lessons on all four directions are open, where the earlier branches keep the
    // up and down locks.
    setLocks(false, false, false, false);
    wait = k.kills;
    return true;
  }
  if (wait == TutorialWait::CompletionStrike && right) {
    // Cleared first, so a further press while the scene changes does not leave a second time.
    wait = TutorialWait::None;
    if (leave) {
      leave();
    } else {
      engine().scenes().loadScene(session::SceneNames::mainMenu);
    }
    return true;
  }
  if (wait == TutorialWait::Lesson3Down && down) {
    platform::log::info("OnStep3Continue");
    sweep(true);
    setShown(panels.lesson3, false);
    if (fighter != nullptr) fighter->downLocked = false;
    wait = TutorialWait::Lesson3Reach;
    return true;
  }
  return false;
}

void TutorialDirector::checkGoals() {
  const session::LevelDirector* director = session::LevelDirector::instance();
  if (director == nullptr) return;
  if (wait == TutorialWait::Combo) {
    // The bar follows the current combo, so it falls back when the combo does.
    if (panels.progressBar != nullptr)
      panels.progressBar->fillAmount =
          std::clamp(static_cast<float>(director->combo) / comboGoal, 0.0f, 1.0f);
    if (director->combo >= comboGoal) {
      platform::log::info("OnStep1Ended");
      setShown(panels.comboHint, false);
      setLocks(true, true, fighter != nullptr && fighter->upLocked,
               fighter != nullptr && fighter->downLocked);
      // startLesson() changes `wait` in the middle of this method. Lesson 2 sets it to None, so
      // none of the checks below fires in the same call.
      startLesson(2);
    }
  }
  if (wait == TutorialWait::Lesson3Reach) {
    const combat::StrikeRange* range = combat::StrikeRange::instance();
    // The comparison is exact: the lesson ends only when leftReach holds precisely half the stage
    // width.
    if (range != nullptr && range->leftReach == range->stageWidth * 0.5f) {
      platform::log::info("OnStep3Ended");
      startLesson(4);
    }
  }
  // The tenth kill ends the lesson.
  if (wait == TutorialWait::Lesson2Kills && director->kills > 9) {
    platform::log::info("Step 2 ended");
    startLesson(3);
  }
  for (const KillLesson& k : killLessons) {
    // The goal itself is not enough: with a goal of 5, lesson 4 ends at the sixth kill.
    if (wait != k.kills || director->kills <= k.goal) continue;
    if (k.lesson == 5) {
      complete();
    } else {
      // The new lesson sets `wait` to None, so the remaining entries of the loop cannot match.
      startLesson(k.lesson == 4 ? 42 : 5);
      platform::log::info(k.endText);
    }
  }
  if (wait == TutorialWait::Lesson2InReach) {
    const combat::StrikeRange* range = combat::StrikeRange::instance();
    // Either side will do: the enemies are held again once one of the two ranges lights up, and a
    // left strike is asked for next.
    if (range != nullptr && (range->leftHighlighted || range->rightHighlighted)) {
      platform::log::info("OnStep2RzEntered");
      cooldown();
      pause();
      setLocks(true, true, fighter != nullptr && fighter->upLocked,
               fighter != nullptr && fighter->downLocked);
      setShown(panels.lesson2InReach, true);
      sweep(false);
      wait = TutorialWait::Lesson2Left;
    }
  }
}

void TutorialDirector::runSweeps() {
  if (mixer == nullptr) return;
  const auto dt = static_cast<float>(time().deltaTime());
  if (sweepOpen) {
    // Taken before the time advances, so the sweep runs one more frame after passing its end. The
    // clamp holds f at 1 there, which leaves the cutoff exactly on its final value.
    const bool last = sweepTime > sweepSeconds;
    sweepTime += dt;
    const float f = std::clamp(sweepTime / sweepSeconds, 0.0f, 1.0f);
    mixer->setLowPassCutoff(sweepLowHertz + (sweepHighHertz - sweepLowHertz) * f);
    if (last) sweepOpen = false;
  }
  if (sweepClose) {
    const bool last = sweepTime > sweepSeconds;
    sweepTime += dt;
    const float f = std::clamp(sweepTime / sweepSeconds, 0.0f, 1.0f);
    mixer->setLowPassCutoff(sweepHighHertz - (sweepHighHertz - sweepLowHertz) * f);
    if (last) sweepClose = false;
  }
}

// --- Helpers ---

void TutorialDirector::retryStep() {
  setShown(panels.retry, false);
  if (fighter != nullptr) fighter->resetForRestart();
  if (auto* range = combat::StrikeRange::instance()) range->resetRanges();
  // Any lesson may have been interrupted, so every hint goes; the restarted lesson shows its own
  // again.
  for (platform::UiElement* hint :
       {panels.intro, panels.comboHint, panels.progressGroup, panels.lesson2Strike, panels.lesson2InReach,
        panels.lesson3, panels.lesson4, panels.lesson42, panels.lesson5})
    setShown(hint, false);
  // Step 0 means no lesson has begun, so there is none to repeat.
  if (step != 0) startLesson(step);
}

void TutorialDirector::sweep(bool toOpen) {
  (toOpen ? sweepOpen : sweepClose) = true;
  // Both directions share this clock, so each new sweep begins from its own starting cutoff.
  sweepTime = 0;
}

void TutorialDirector::showRetryPanel() { setShown(panels.retry, true); }

// The panel's visibility is itself the retry state; without a panel update() never retries.
bool TutorialDirector::retryPanelShown() const { return panels.retry != nullptr && panels.retry->visible; }

// Holds the battle through the spawner alone: no new enemies come and those present get speed
// factor 0. Calling it again changes nothing, which update() relies on.
void TutorialDirector::pause() {
  if (auto* spawner = combat::SpawnDirector::instance()) {
    spawner->spawningStopped = true;
    spawner->enemySpeedFactor = 0;
  }
}

void TutorialDirector::resume() {
  if (auto* spawner = combat::SpawnDirector::instance()) {
    spawner->spawningStopped = false;
    spawner->enemySpeedFactor = 1;
  }
}

void TutorialDirector::cooldown() {
  inputCooldown = true;
  // Without this, the timer of an earlier cooldown would clear the flag before the new one is
  // over.
  stopSequence(cooldownTimer_);
  cooldownTimer_ = startSequence(clearCooldownLater());
}

platform::Sequence TutorialDirector::clearCooldownLater() {
  co_await platform::seconds(cooldownSeconds);
  inputCooldown = false;
}

void TutorialDirector::setLocks(bool left, bool right, bool up, bool down) {
  if (fighter == nullptr) return;
  fighter->leftLocked = left;
  fighter->rightLocked = right;
  fighter->upLocked = up;
  fighter->downLocked = down;
}

void TutorialDirector::showMarkers(bool shown) {
  combat::StrikeRange* range = combat::StrikeRange::instance();
  if (range == nullptr) return;
  if (range->leftMarker != nullptr) range->leftMarker->setActive(shown);
  if (range->rightMarker != nullptr) range->rightMarker->setActive(shown);
}

}  // namespace dojo::frontend
