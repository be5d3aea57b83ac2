// Designer values of the tutorial scene, data/scenes/Tutorial.json, read strictly: the
// catalogue level whose song and tempo it plays, the four prepared chunks, the hint panels
// with their texts, the retry panel and the pause menu's retry button, the pad buttons' names
// the hints use, and the hold-pause flag. A missing or mistyped piece is an error naming it.
// Every text is a key of the Tutorial sheet, read in the player's language when the scene loads.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DrawList.h"
#include "platform/helpers/Result.h"
#include "platform/input/InputEvent.h"
#include "session/EnemySet.h"

namespace dojo::platform {
class Resources;
}

namespace dojo::app {

// A hidden panel of text lines. "{right}", "{left}", "{down}" and "{restart}" stand for the
// keys (or pad buttons) bound to those actions.
struct TutorialHintData {
  platform::Rect rect;
  std::vector<std::string> lines;
};

struct TutorialSceneData {
  int song = 1;  // catalogue number of the level whose song and bpm play
  bool holdPause = false;
  session::Chunk lesson2Chunk, lesson4Chunk, lesson42Chunk, lesson5Chunk;

  TutorialHintData intro, combo, lesson2Strike, lesson2InReach, lesson3, lesson4, lesson42, lesson5,
      completion, retry;
  platform::Rect progress;       // the combo's bar, inside its hint
  platform::Rect demonstration;  // lesson 4's fighter, inside its hint
  platform::Rect retryButton;    // inside the retry panel
  std::string retryButtonLabel;
  std::string pauseRetryLabel;  // the pause menu's button in place of the level's restart

  platform::Color panelColor, textColor, accentColor;
  float textSize = 24;
  float lineHeight = 32;
  // What the player calls each pad button, in ControllerButton order.
  std::array<std::string, platform::controllerButtonCount> padButtons;
};

// The whole file's text.
platform::Result<TutorialSceneData> parseTutorialSceneData(std::string_view json);
// "scenes/Tutorial" from the resources.
platform::Result<TutorialSceneData> loadTutorialSceneData(const platform::Resources& resources);

}  // namespace dojo::app
