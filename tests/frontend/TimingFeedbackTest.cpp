/*
 * Checks the popup and the strip that tell the player how far an action was from the beat. The
 * fixture sets a director's beat timer by hand, act records an action at that moment, and observe
 * hands the director's whole list of timings to the feedback. Results are read from the feedback
 * itself or from what it draws. A recorded action has no effect on the feedback until observe is
 * called.
 */
#include "frontend/TimingFeedback.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {
namespace {

constexpr float beat = 0.5f;  // 120 bpm

// The engine owns the director, which is why the fixture keeps only a plain pointer to it.
class TimingFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Object& object = engine.scenes().activeScene().createObject("Director");
    object.setActive(false);  // no scene start: the test sets the clock
    director = &object.addComponent<session::LevelDirector>();
    director->bpm = 120;
    // Must agree with bpm: 60 / 120 = 0.5 s.
    director->beatDuration = beat;
  }

  // An action with the director's beat timer at this many beats into the beat.
  void act(float beats, bool accepted = true) {
    // The timer runs in seconds, so 0.8 beats become 0.4 s.
    director->beatTimer = beats * beat;
    director->noteActionTiming(session::ActionKind::Left, accepted);
  }
  // The default of 0 s takes in new actions without ageing the popup.
  void observe(float dt = 0) { feedback.observe(director->actionTimings, director->paused, dt, layout); }

  // The popup as drawn: the last text that is not one of the strip's labels (its shadow comes first).
  std::optional<platform::TextCommand> drawnPopup() const {
    platform::DrawList list;
    feedback.draw(list, camera, 0, layout);
    std::optional<platform::TextCommand> popup;
    for (const platform::DrawCommand& command : list.commands) {
      const auto* text = std::get_if<platform::TextCommand>(&command);
      // Labels are told apart by their wording alone. Later matches overwrite earlier ones, so the
      // text drawn over the shadow is the one returned.
      if (text != nullptr && text->text != layout.earlySide && text->text != layout.lateSide) popup = *text;
    }
    return popup;
  }

  platform::Engine engine;
  session::LevelDirector* director = nullptr;
  TimingFeedbackLayout layout;
  platform::Camera camera{1280, 720};
  TimingFeedback feedback;
};

TEST_F(TimingFeedbackTest, ThePopupSaysHowFarFromTheBeatTheActionCame) {
  struct Case {
    const char* what;
    float beats;  // into the beat when the action came
    bool accepted;
    float inputDelay;
    const char* text;
    platform::Color color;
  };
  const TimingFeedbackLayout colors;
  // The offset is measured to the nearest beat: 0.8 is 0.2 beats before the next one, 0.2 × 500 ms
  // = 100 ms early. At 0.76 it is 120 ms and still counts, at 0.25 it is 125 ms and does not. An
  // input delay of 0.1 s takes 100 ms off a late action, which leaves 0.
  const Case cases[] = {
      {"0.2 beat early", 0.8f, true, 0, "Early 100 ms", colors.early},
      {"on the beat", 0, true, 0, "On beat", colors.onBeat},
      {"0.2 beat late", 0.2f, true, 0, "Late 100 ms", colors.late},
      {"the input delay moves the heard beat", 0.2f, true, 0.1f, "On beat", colors.onBeat},
      {"refused by the gate, however close", 0.02f, false, 0, "Off beat", colors.offBeat},
      {"taken, but beyond the off-beat limit", 0.25f, true, 0, "Off beat", colors.offBeat},
      {"at the limit still early", 0.76f, true, 0, "Early 120 ms", colors.early},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    director->inputDelay = c.inputDelay;
    act(c.beats, c.accepted);
    // Timings pile up over the cases, so each check also shows that the newest action replaces the
    // popup before it.
    observe();
    const std::optional<platform::TextCommand> popup = drawnPopup();
    ASSERT_TRUE(popup.has_value());
    EXPECT_EQ(popup->text, c.text);
    EXPECT_EQ(popup->color, c.color);
  }
}

TEST_F(TimingFeedbackTest, ThePopupFadesAwayButHoldsWhilePausedAndTheStripKeepsTheLastSixteen) {
  act(0.1f);
  // The time passed along with a new action already counts towards the popup's age.
  observe(0.2f);
  ASSERT_TRUE(feedback.popup().has_value());
  director->paused = true;
  observe(5);
  ASSERT_TRUE(feedback.popup().has_value());
  EXPECT_FLOAT_EQ(feedback.popup()->age, 0.2f);
  director->paused = false;
  // The age was 0.2 s already, so a full popupSeconds more is certain to end it.
  observe(layout.popupSeconds);
  EXPECT_FALSE(feedback.popup().has_value());

  for (int i = 0; i < 20; ++i) act(0.01f * static_cast<float>(i));
  observe();
  ASSERT_EQ(feedback.marks().size(), TimingFeedback::stripMarks);
  // Sixteen of the twenty are kept, so the first four drop out along with the action from before:
  // i = 4 gives 0.04 × 0.5 = 0.02 s.
  EXPECT_NEAR(feedback.marks().front().offsetSeconds, 0.04f * beat, 1e-5f);  // the 5th of 20
  EXPECT_NEAR(feedback.marks().back().offsetSeconds, 0.19f * beat, 1e-5f);
  EXPECT_TRUE(feedback.popup().has_value());  // the newest action's

  director->actionTimings.clear();  // a restart
  observe();
  EXPECT_TRUE(feedback.marks().empty());
  EXPECT_FALSE(feedback.popup().has_value());
}

TEST(TimingFeedbackStrip, OffsetsSitAcrossTheStripAndFurtherOnesAtItsEnds) {
  TimingFeedbackLayout layout;
  layout.strip = {100, 10, 400, 8};
  layout.stripRangeMs = 200;
  const float cases[][2] = {{0, 300}, {-100, 200}, {200, 500}, {-900, 100}, {900, 500}};
  // The strip's middle is 100 + 400 / 2 = 300 and 200 ms span the 200 units on either side, so
  // −100 ms lands on 200. Offsets of 900 ms stop at the ends, 100 and 500.
  for (const auto& [ms, x] : cases) EXPECT_FLOAT_EQ(stripX(ms, layout), x) << ms;
}

}  // namespace
}  // namespace dojo::frontend
