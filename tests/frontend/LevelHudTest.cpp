/*
 * Drives one LevelHud from a LevelDirector whose fields are set by hand, and reads the results
 * back from the bars and texts. The director stays inactive, so the HUD sees the values of the
 * table row. The HUD and its controls live through all rows, so each call to show must replace
 * what the row before it left.
 */
#include "frontend/LevelHud.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {
namespace {

TEST(LevelHud, TheControlsFollowTheDirectorAndTheCounterStartsAtZeroAfterARestart) {
  platform::Engine engine;
  platform::Object& object = engine.scenes().activeScene().createObject("Director");
  object.setActive(false);  // no scene start
  auto& director = object.addComponent<session::LevelDirector>();
  // The HUD keeps plain pointers to these locals, and they are destroyed before the engine that
  // owns its scene, so show must not run after this test's scope ends.
  platform::Image song, combo, warmUp;
  platform::Text beats, multiplier, warmUpText, difficulty;
  beats.text = "0";
  auto& hud = engine.scenes().activeScene().createObject("Hud").addComponent<LevelHud>();
  hud.songProgressBar = &song;
  hud.beatCounterText = &beats;
  hud.comboBar = &combo;
  hud.multiplierText = &multiplier;
  hud.warmUpBar = &warmUp;
  hud.warmUpText = &warmUpText;
  hud.warmUpFormat = "Strike on the beat: {hits} / {needed}";
  hud.difficultyText = &difficulty;

  struct Case {
    const char* moment;
    float songTime, songLength;
    bool introRunning;
    int beatCount, multiplierLevel, warmUpHits;
    float multiplierProgress;
    float songFill;
    const char* beatText;
    session::Difficulty difficulty;
    const char* difficultyText;
  };
  using D = session::Difficulty;
  // The order matters: the beat count falls from 30 to 0 between the third and fourth rows, and
  // the text must follow it down. A length of 0 must give an empty bar, not a division by zero; 15
  // of 60 seconds gives 0.25, and 61 of 60 is held at 1.
  const Case cases[] = {
      {"before the track is loaded", 0, 0, true, 0, 1, 0, 0, 0, "0", D::Practice, "Practice"},
      {"a quarter in", 15, 60, false, 12, 2, 3, 0.4f, 0.25f, "12", D::Normal, "Normal"},
      {"past the end", 61, 60, false, 30, 6, 6, 1, 1, "30", D::Hard, "Hard"},
      {"count-in after a restart", 0, 60, true, 0, 1, 0, 0.1f, 0, "0", D::Expert, "Expert"},
      {"count-in over, no beat yet", 0.5f, 60, false, 0, 1, 0, 0.1f, 0.5f / 60, "0", D::Expert, "Expert"},
      {"the first new beat", 1, 60, false, 1, 1, 0, 0.1f, 1 / 60.0f, "1", D::Expert, "Expert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    director.songTime = c.songTime;
    director.songLength = c.songLength;
    director.introRunning = c.introRunning;
    director.beatCount = c.beatCount;
    director.multiplierLevel = c.multiplierLevel;
    director.multiplierProgress = c.multiplierProgress;
    director.warmUpHits = c.warmUpHits;
    director.setup.difficulty = c.difficulty;
    hud.show(director);
    EXPECT_FLOAT_EQ(song.fillAmount, c.songFill);
    EXPECT_EQ(beats.text, c.beatText);
    EXPECT_FLOAT_EQ(combo.fillAmount, c.multiplierProgress);
    EXPECT_EQ(multiplier.text, "x" + std::to_string(c.multiplierLevel));
    // The six needed hits come from the director itself; the test does not set them.
    EXPECT_FLOAT_EQ(warmUp.fillAmount, static_cast<float>(c.warmUpHits) / 6);
    EXPECT_EQ(warmUpText.text, "Strike on the beat: " + std::to_string(c.warmUpHits) + " / 6");
    EXPECT_EQ(difficulty.text, c.difficultyText);
  }

  // Absent controls are skipped.
  hud.songProgressBar = hud.comboBar = hud.warmUpBar = nullptr;
  hud.beatCounterText = hud.multiplierText = hud.warmUpText = hud.difficultyText = nullptr;
  hud.show(director);
}

}  // namespace
}  // namespace dojo::frontend
