// "downbeat autoplay --tutorial": a bot plays the tutorial headless through the game's own
// scenes (the main menu's Tutorial button's start, the Tutorial scene, the return to the main
// menu) until the main menu shows again or ten simulated minutes have passed. The same bot and
// seed give the same results. Main thread; one run at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"

namespace dojo::app {

struct TutorialAutoplayRequest {
  BotKind bot = BotKind::Perfect;  // perfect or idle
  std::uint32_t seed = 1;
  std::string dataDir;  // empty: a temporary folder, removed afterwards
};

struct TutorialAutoplayResults {
  bool completed = false;    // "TutorialCompleted" was stored
  std::vector<int> lessons;  // each lesson as it started, retries too
  std::string scene;         // the scene the run ended in
  double songTime = 0;       // the tutorial's song time when it was last seen
  std::int64_t frames = 0;   // frames of the tutorial scene and after
  double frameSeconds = 0;   // wall time of those frames
};

struct TutorialAutoplayOutcome {
  std::optional<TutorialAutoplayResults> results;
  int exitCode = 0;  // 0 with results; 1 the tutorial did not start or the run failed
  std::string error;
};

// Simulated seconds the run lasts at most.
inline constexpr double tutorialAutoplaySeconds = 600;

TutorialAutoplayOutcome runTutorialAutoplay(const TutorialAutoplayRequest& request);

// {"completed", "lessons", "scene", "songTime", "frames"} on one line.
std::string tutorialResultsJson(const TutorialAutoplayResults& results);

}  // namespace dojo::app
