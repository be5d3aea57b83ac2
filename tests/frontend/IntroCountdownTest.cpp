/*
 * Checks the count-in shown before a level, first as arithmetic and then on its panel.
 * countInValue is tried alone over beats and ticks. The second test sets a LevelDirector's fields
 * by hand and calls show once per step, each step starting from the panel the last one left.
 */
#include "frontend/IntroCountdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drawing/Animator.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {
namespace {

TEST(IntroCountdown, CountsTheLastFourBeatsOfTheStartPauseDown) {
  struct Case {
    int pauseBeats;
    std::vector<int> values;  // after 0, 1, 2 … ticks
  };
  const Case cases[] = {
      {4, {4, 3, 2, 1, 0, 0}},
      {8, {0, 0, 0, 0, 4, 3, 2, 1, 0}},  // a custom track's longer pause waits before counting
      {2, {2, 1, 0}},
  };
  for (const Case& c : cases) {
    // The index is the number of ticks. With 8 beats, ticks 0 to 3 leave more than four beats and
    // give 0, and tick 4 starts the count at 4.
    for (std::size_t ticks = 0; ticks < c.values.size(); ++ticks) {
      EXPECT_EQ(IntroCountdown::countInValue(c.pauseBeats, static_cast<int>(ticks)), c.values[ticks])
          << c.pauseBeats << " beats, " << ticks << " ticks";
    }
  }
}

TEST(IntroCountdown, ShowsThePanelWhileTheStartPauseRunsThenGoesAndFades) {
  platform::Engine engine;
  platform::Object& object = engine.scenes().activeScene().createObject("Director");
  object.setActive(false);  // no scene start: the test sets the director's state
  auto& director = object.addComponent<session::LevelDirector>();
  IntroCountdown countIn;
  platform::CanvasGroup panel;
  platform::Text counter;
  platform::Animator dancer;
  dancer.addState({"dance", {"dance", 0.5f, true}, ""});
  countIn.panel = &panel;
  countIn.counter = &counter;
  countIn.goText = "Go!";
  countIn.dancers.push_back({&dancer, 120});
  // Hidden at first, so the first step proves that show itself brings the panel up.
  panel.visible = false;

  director.bpm = 90;
  director.timerRunning = true;
  director.introRunning = true;
  struct Step {
    const char* moment;
    bool introRunning;
    int ticks;
    float seconds;  // the frame's length
    const char* shown;
    bool visible;
    float alpha;
  };
  const Step steps[] = {
      {"the pause begins", true, 0, 0.1f, "4", true, 1},
      {"a tick", true, 1, 0.1f, "3", true, 1},
      {"the last tick", true, 4, 0.1f, "Go!", true, 1},
      {"the pause is over", false, 4, 0.3f, "Go!", true, 0.5f},
      {"faded", false, 4, 0.3f, "Go!", false, 0},
      {"a restart counts in again", true, 0, 0.1f, "4", true, 1},
  };
  // The order of the steps matters. Once the pause is over, 0.3 s take alpha from 1 to 0.5 and
  // another 0.3 s take it to 0, where the panel is hidden. The restart must then undo the fade at
  // once.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.moment);
    director.introRunning = s.introRunning;
    director.startPauseTicks = s.ticks;
    countIn.show(director, s.seconds);
    EXPECT_EQ(counter.text, s.shown);
    EXPECT_EQ(panel.visible, s.visible);
    EXPECT_NEAR(panel.alpha, s.alpha, 1e-5);
  }
  // The dancers dance at the level's tempo against the one their clip was made for.
  EXPECT_FLOAT_EQ(dancer.speed(), 90.0f / 120);
}

}  // namespace
}  // namespace dojo::frontend
