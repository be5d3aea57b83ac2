/*
 * Drives a music panel and its view with scripted pointer clicks, and checks the list's slide, the
 * transport buttons, the seek bar, the title line and the empty state. A Fixture builds the panel
 * over a mixer and audio source and puts the view into a scene of its own engine. Clicks go into
 * the shared Input, engine frames let the view act on them, and the tests read the outcome from
 * the panel, the view or the text commands it draws. State carries over from click to click within
 * a test.
 */
#include "frontend/MusicPanelView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "frontend/MusicPanel.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/TextMeasurer.h"

namespace dojo::frontend {
namespace {

using Control = MusicPanelView::Control;

// The clip has two channels at 1000 frames a second, so clipOf(3) holds 3000 frames and 6000
// samples.
std::shared_ptr<const platform::AudioClip> clipOf(double seconds) {
  auto clip =
      std::make_shared<platform::AudioClip>("clip", static_cast<std::int64_t>(seconds * 1000), 2, 1000);
  clip->samples.assign(static_cast<std::size_t>(clip->frames) * 2, 0.1f);
  return clip;
}

struct Fixture {
  platform::Engine engine;
  platform::Input input;
  platform::Mixer mixer{1000};
  platform::AudioSource source{mixer};
  MusicPanel panel;
  // The scene inside engine owns the view, so this pointer lives no longer than the fixture.
  MusicPanelView* view = nullptr;

  explicit Fixture(std::vector<SongEntry> songs) : panel(source, std::move(songs), 0) {
    MusicPanelLayout layout;
    // At 60 frames a second the slide takes about 15 frames: idle(20) outlasts it, the two frames
    // of a click do not.
    layout.showSeconds = 0.25f;
    view = &engine.scenes()
                .activeScene()
                .createObject("MusicPanel")
                .addComponent<MusicPanelView>(input, panel, layout, MenuTheme{});
  }
  // One frame in which the pointer is pressed at the centre of r.
  void clickFrame(const platform::Rect& r) {
    // Press and release get a frame each, so one click also moves time on by 2/60 s.
    input.beginFrame();
    input.apply(platform::PointerButtonEvent{0, true, {r.x + r.w / 2, r.y + r.h / 2}});
    engine.runHeadless(1.0 / 60, 1);
    input.beginFrame();
    input.apply(platform::PointerButtonEvent{0, false, {r.x + r.w / 2, r.y + r.h / 2}});
    engine.runHeadless(1.0 / 60, 1);
  }
  void idle(int frames) {
    input.beginFrame();
    engine.runHeadless(1.0 / 60, frames);
  }
  std::vector<std::string> texts() const {
    platform::DrawList list;
    view->draw(list);
    std::vector<std::string> found;
    for (const auto& command : list.commands)
      if (const auto* text = std::get_if<platform::TextCommand>(&command)) found.push_back(text->text);
    return found;
  }
};

std::vector<SongEntry> songs() {
  return {{"Zed", "Rain", clipOf(3)}, {"amy", "Beat", clipOf(4)}, {"Bo", "Calm", clipOf(5)}};
}

TEST(MusicPanelView, TheListSlidesShutAndOpenAndTakesRowClicksOnlyWhenOpen) {
  Fixture f(songs());
  f.clickFrame(f.view->controlRect(Control::Sort));  // rows: amy, Bo, Zed
  f.clickFrame(f.view->controlRect(Control::List));
  EXPECT_FALSE(f.panel.listShown());
  EXPECT_GT(f.view->listOpening(), 0.0f);  // still sliding
  f.idle(20);
  EXPECT_EQ(f.view->listOpening(), 0.0f);
  f.clickFrame(f.view->rowRect(1));
  EXPECT_EQ(f.panel.current(), 0);  // a shut list takes no clicks

  f.clickFrame(f.view->controlRect(Control::List));
  f.idle(20);
  EXPECT_EQ(f.view->listOpening(), 1.0f);
  // After the sort, row 1 is Bo, the last entry of songs().
  f.clickFrame(f.view->rowRect(1));
  EXPECT_EQ(f.panel.nowPlaying(), "Bo - Calm");
}

TEST(MusicPanelView, TheTransportButtonsAndTheSeekBarActOnThePanel) {
  Fixture f(songs());
  // The cases run in order on one panel, each starting where the last one ended: Previous leaves
  // the paused song 1 for song 0 and plays it, and the next Previous wraps from 0 to 2.
  struct Case {
    Control control;
    int current;
    bool playing;
  } cases[] = {{Control::Next, 1, true},
               {Control::PlayPause, 1, false},
               {Control::Previous, 0, true},
               {Control::Previous, 2, true},
               {Control::Stop, 2, false}};
  for (const Case& c : cases) {
    f.clickFrame(f.view->controlRect(c.control));
    EXPECT_EQ(f.panel.current(), c.current) << static_cast<int>(c.control);
    EXPECT_EQ(f.panel.playing(), c.playing) << static_cast<int>(c.control);
  }
  const platform::Rect bar = f.view->seekBarRect();
  // A click lands at the centre of the rectangle it is given, so half the bar's width puts it a
  // quarter of the way along.
  f.clickFrame({bar.x, bar.y, bar.w / 2, bar.h});  // the middle of the left half
  EXPECT_NEAR(f.panel.progress(), 0.25f, 0.02f);
}

// However long the song's names, its title line stays on the panel (it shrinks); a short one keeps its size.
TEST(MusicPanelView, TheTitleLineFitsThePanel) {
  const MusicPanelLayout layout;
  for (const std::string& name : {std::string("Bo"), std::string(20, 'W')}) {
    Fixture f({{name, name, clipOf(3)}});
    platform::DrawList list;
    f.view->draw(list);
    const auto* title = std::get_if<platform::TextCommand>(
        &*std::find_if(list.commands.begin(), list.commands.end(),
                       [](const auto& c) { return std::holds_alternative<platform::TextCommand>(c); }));
    ASSERT_NE(title, nullptr);
    EXPECT_LE(title->x + platform::measureText(title->text, title->size), layout.x + layout.width) << name;
    if (name.size() < 10) {
      EXPECT_EQ(title->size, layout.titleSize);
    }
  }
}

TEST(MusicPanelView, AnEmptyPanelSaysSoAndIgnoresClicks) {
  Fixture f({});
  f.clickFrame(f.view->controlRect(Control::PlayPause));
  EXPECT_FALSE(f.panel.playing());
  EXPECT_EQ(f.texts().front(), "No songs");
}

}  // namespace
}  // namespace dojo::frontend
