// Steers the tutorial scene's fight through its lessons: 1 (a combo of 20 with free strikes),
// 2 (enemies in reach, ten kills), 3 (the down action grows the reach to its limit), 4 (the
// blast beat, with its demonstration), 42 and 5 (kills), then stores "TutorialCompleted" and
// returns to the main menu. It stops and resumes spawning, forces the prepared chunks, locks
// and unlocks the fighter's actions, shows a hint at each pause and muffles the music with a
// low-pass sweep while a hint is open; a lesson goes on when the player gives the asked-for
// input (not during the cooldown after a start) or reaches its goal. The retry panel restarts
// the current lesson. Reads the scene's directors, fighter and strike range through their
// instances; main thread.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/TutorialPanels.h"
#include "platform/objects/Component.h"
#include "session/EnemySet.h"

namespace dojo::platform {
class Mixer;
class Preferences;
class TouchControls;
}  // namespace dojo::platform

namespace dojo::combat {
class PlayerFighter;
}

namespace dojo::frontend {

// What the director waits for; at most one at a time.
enum class TutorialWait {
  None,
  IntroStrike,     // lesson 1: a right strike
  Combo,           // lesson 1: the combo reaching its goal
  Lesson2Strike,   // a right strike
  Lesson2InReach,  // an enemy in reach on either side
  Lesson2Left,     // a left strike
  Lesson2Kills,
  Lesson3Down,   // either down action
  Lesson3Reach,  // the reach grown to half the stage
  Lesson4Strike,
  Lesson4Kills,
  Lesson42Strike,
  Lesson42Kills,
  Lesson5Strike,
  Lesson5Kills,
  CompletionStrike,
};

class TutorialDirector : public platform::Component {
 public:
  static constexpr int comboGoal = 20;
  static constexpr double cooldownSeconds = 1.5;
  static constexpr double lessonPauseSeconds = 1.0;
  static constexpr double startSeconds = 0.5;
  static constexpr float sweepSeconds = 0.12f;
  static constexpr float sweepLowHertz = 3000;
  static constexpr float sweepHighHertz = 19000;

  // Scene references and data, set before the first frame.
  const platform::TouchControls* controls = nullptr;  // the continue inputs and the restart key
  platform::Preferences* preferences = nullptr;
  platform::Mixer* mixer = nullptr;  // the music's low-pass filter; absent: no sweep
  combat::PlayerFighter* fighter = nullptr;
  TutorialPanels panels;
  // Lessons 2, 4, 42 and 5.
  session::Chunk lesson2Chunk, lesson4Chunk, lesson42Chunk, lesson5Chunk;
  // While set, the pause (spawning stopped, enemies still) is applied again every frame.
  bool holdPause = false;
  // Leaves the tutorial once it is done; absent: the main menu is loaded.
  std::function<void()> leave;

  // State.
  int step = 0;
  bool inputCooldown = false;
  TutorialWait wait = TutorialWait::None;
  float sweepTime = 0;
  bool sweepOpen = false;
  bool sweepClose = false;
  bool completed = false;
  // Every lesson start, in order (retries too): what autoplay reports.
  std::vector<int> lessonsStarted;

  // Hides the retry panel, resets the fighter and the strike range and starts the current
  // lesson again.
  void retryStep();
  void sweep(bool toOpen);
  // Shows the retry panel (the pause menu's "Retry lesson").
  void showRetryPanel();
  bool retryPanelShown() const;

 protected:
  void start() override;
  void update() override;

 private:
  void startLesson(int lesson);
  void startLesson1();
  void startLesson2();
  void startLesson3();
  void startKillLesson(int lesson);
  void complete();

  void pause();
  void resume();
  void cooldown();
  void setLocks(bool left, bool right, bool up, bool down);
  void showMarkers(bool shown);

  platform::Sequence clearCooldownLater();
  platform::Sequence pauseLessonLater(int lesson);
  void pauseLesson(int lesson);

  bool continueInputs();
  void checkGoals();
  void runSweeps();

  platform::SequenceHandle cooldownTimer_;
  platform::SequenceHandle lessonTimer_;
};

}  // namespace dojo::frontend
