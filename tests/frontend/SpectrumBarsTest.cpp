/*
 * Checks how the bars turn two channels of spectrum values into heights, layouts, bass hits, tints
 * and draw commands. Several tests build a SpectrumBars component in an engine's active scene,
 * hand it spectra made in memory through advance, and read back heights, hits or the camera. Two
 * run the engine's own frames instead: the one on missing sound pieces and the one on controls,
 * where an input event has to be applied before the frame that should see it. Many expected
 * numbers rest on the default settings, so a changed default moves them.
 */
#include "frontend/SpectrumBars.h"
#include "frontend/SpectrumBarsControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Log.h"
#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::frontend {
namespace {

// The worked heights further down divide by 60 because of this step, so changing it breaks them.
constexpr float frame = 1.0f / 60;

// The scene owns the component, so the returned reference must not outlive the engine. Each call
// adds another object to the same scene, which lets a loop of cases start from fresh bars. Mixer
// and source may stay null because most callers pass spectra to advance themselves.
SpectrumBars& addBars(platform::Engine& engine, SpectrumBarsSettings settings = {},
                      platform::Mixer* mixer = nullptr, platform::AudioSource* source = nullptr) {
  return engine.scenes().activeScene().createObject("Bars").addComponent<SpectrumBars>(
      std::move(settings), mixer, source, 1280, 720);
}

TEST(SpectrumBars, NextLayoutStepsThroughTheFourAndWraps) {
  struct Case {
    BarLayout from;
    bool next;
    BarLayout to;
  };
  using L = BarLayout;
  // The four forward cases close the ring; the two backward ones cover an ordinary step and the
  // wrap from Line to Sphere.
  const Case cases[] = {{L::Line, true, L::Circle},
                        {L::Circle, true, L::ExpandingCircle},
                        {L::ExpandingCircle, true, L::Sphere},
                        {L::Sphere, true, L::Line},
                        {L::Line, false, L::Sphere},
                        {L::Circle, false, L::Line}};
  platform::Engine engine;
  for (const Case& c : cases) {
    SpectrumBarsSettings settings;
    settings.layout = c.from;
    SpectrumBars& bars = addBars(engine, settings);
    bars.nextLayout(c.next);
    EXPECT_EQ(bars.settings.layout, c.to) << platform::enumName(c.from) << (c.next ? " next" : " previous");
    // The number shown for a layout counts from one, the enumerator from zero.
    EXPECT_EQ(bars.layoutNumber(), static_cast<int>(c.to) + 1);
    // Each layout brings its own camera distance and height.
    constexpr float distances[] = {300, 125, 175, 220};
    constexpr float heights[] = {40, 40, 40, 15};
    // The enumerator's value indexes both tables, so their entries must stay in the order of
    // BarLayout.
    EXPECT_FLOAT_EQ(bars.settings.cameraDistance, distances[static_cast<int>(c.to)]);
    EXPECT_FLOAT_EQ(bars.settings.cameraHeight, heights[static_cast<int>(c.to)]);
  }
}

TEST(SpectrumBars, LayoutsPlaceTheBarsAndNameThem) {
  platform::Engine engine;
  SpectrumBarsSettings settings;
  settings.barParent = {10, 2, 5};
  SpectrumBars& bars = addBars(engine, settings);
  ASSERT_EQ(bars.bars().size(), 100u);
  EXPECT_EQ(bars.halfCount(), 50);
  EXPECT_EQ(bars.bars().front().name, "SoundBar 1");
  EXPECT_EQ(bars.bars().back().name, "SoundBar 100");
  // A row 10 r long: 100 bars at radius 65 span x − 325 … x + 318.5.
  EXPECT_FLOAT_EQ(bars.bars().front().position.x, 10 - 325.0f);
  // The spacing is 650 / 100 = 6.5, so the last bar sits at −325 + 99 × 6.5 = 318.5 and the row
  // ends one spacing short of +325.
  EXPECT_NEAR(bars.bars().back().position.x, 10 + 318.5f, 1e-3f);
  EXPECT_FLOAT_EQ(bars.bars().back().position.z, 5);

  for (BarLayout layout : {BarLayout::Circle, BarLayout::ExpandingCircle, BarLayout::Sphere}) {
    SCOPED_TRACE(platform::enumName(layout));
    bars.settings.layout = layout;
    bars.applyLayout();
    for (const SoundBar& bar : bars.bars()) {
      // Distances are taken from barParent, not the world origin, so the test also proves that the
      // ring and the sphere follow an off-centre parent.
      const platform::Vec3 d = bar.position - settings.barParent;
      ASSERT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 65, 1e-3f);
      // Upright in the ring, growing outwards otherwise.
      const float outwards = (d.x * bar.growth.x + d.y * bar.growth.y + d.z * bar.growth.z) / 65;
      // With d of length 65, the quotient is the part of growth that points away from the centre:
      // 0 when the bar stands at right angles to its radius, 1 when a unit growth runs along it.
      ASSERT_NEAR(outwards, layout == BarLayout::Circle ? 0 : 1, 1e-4f);
    }
  }
}

TEST(SpectrumBars, EachBarReadsItsOwnBinAndBinsPastTheSpectrumReadZero) {
  // With the defaults the right half reads channel 1 bins 67, 70, … 214.
  struct Case {
    int bin;
    int risenBar;  // −1: none
  };
  // Bar 50 + k reads bin 67 + 3k: bin 70 is k = 1, bar 51, and bin 214 is k = 49, bar 99. Bin 68
  // falls between two bars, 215 lies past the last one, and bin 0 of the right channel is read by
  // none.
  const Case cases[] = {{67, 50}, {70, 51}, {214, 99}, {68, -1}, {215, -1}, {0, -1}};
  platform::Engine engine;
  for (const Case& c : cases) {
    SpectrumBars& bars = addBars(engine);
    std::vector<float> left(2048), right(2048);
    right[static_cast<std::size_t>(c.bin)] = 0.05f;
    bars.advance(frame, left, right);
    for (int i = 0; i < 100; ++i) {
      // A bar at rest is 1.5 high, so anything above that means its bin was read.
      const bool risen = bars.bars()[static_cast<std::size_t>(i)].height > 1.5f;
      ASSERT_EQ(risen, i == c.risenBar) << "bin " << c.bin << " bar " << i;
    }
  }
  // Left bar i reads channel 0 bin i; a spectrum of 100 values ends before the right half's bins.
  platform::log::startCapture();
  SpectrumBars& bars = addBars(engine);
  std::vector<float> left(100, 0.05f), right(100, 0.05f);
  bars.advance(frame, left, right);
  // The second frame misses the same bins again, which shows that the warning is not repeated
  // frame after frame.
  bars.advance(frame, left, right);
  platform::log::stopCapture();
  int warnings = 0;
  for (const auto& line : platform::log::captured())
    warnings += line.text.find("outside the spectrum") != std::string::npos;
  // Bars 61 to 99 are out of range in both frames, 78 reads in all, yet a single line may reach
  // the log.
  EXPECT_EQ(warnings, 1);
  EXPECT_GT(bars.bars()[49].height, 1.5f);
  EXPECT_GT(bars.bars()[60].height, 1.5f);        // bin 67 + 30 = 97
  EXPECT_FLOAT_EQ(bars.bars()[61].height, 1.5f);  // bin 100
}

TEST(SpectrumBars, ABassLevelOfOnePointFiveIsAHitThatBurstsAndHolds) {
  struct Case {
    float value;  // every bass bin, both channels
    bool hit;
  };
  // The level is value × gain and the limit counts as a hit: 0.375 × 4 = 1.5 hits, 0.37 × 4 = 1.48
  // does not. The value 2 gives 8, so the level is not capped at the limit.
  const Case cases[] = {{0.375f, true}, {0.37f, false}, {2.0f, true}, {0, false}};
  platform::Engine engine;
  for (const Case& c : cases) {
    SpectrumBarsSettings settings;
    settings.bassGain = 4;
    // With the bars' own particles off, whatever particleCount reports comes from the burst of a
    // hit.
    settings.barParticles = false;
    SpectrumBars& bars = addBars(engine, settings);
    std::vector<float> left(2048), right(2048);
    for (int k = 0; k < SpectrumBars::bassBins; ++k) left[static_cast<std::size_t>(k)] = c.value;
    bars.advance(frame, left, right);
    EXPECT_FLOAT_EQ(bars.bassLevel(), c.value * 4) << c.value;
    EXPECT_EQ(bars.bassHits(), c.hit ? 1 : 0) << c.value;
    EXPECT_EQ(bars.particleCount(), c.hit ? 100u : 0u) << c.value;
    // The next frame lies inside the 0.05 s hold: no new measurement.
    bars.advance(frame, left, right);
    EXPECT_EQ(bars.bassHits(), c.hit ? 1 : 0) << c.value;
  }
}

// Rising and falling use different speeds, 50 and 3 per second, each multiplied by the frame time
// to give the share of the remaining distance covered. Starting from loud sound and then going
// quiet exercises both.
TEST(SpectrumBars, BarsRiseAtOnceAndFallTowardsTheirMinimum) {
  platform::Engine engine;
  SpectrumBars& bars = addBars(engine);
  std::vector<float> loud(2048, 0.1f), quiet(2048);
  bars.advance(frame, loud, loud);
  // Left bar: target 0.1 × 40 × 1.5 × 3 = 18, approached by 50 / 60 of the way from 1.5.
  const float risen = 1.5f + (18 - 1.5f) * 50 / 60;
  // That is 1.5 + 16.5 × 50 / 60 = 15.25.
  EXPECT_NEAR(bars.bars()[0].height, risen, 1e-4f);
  bars.advance(frame, quiet, quiet);
  // A fall covers 3 / 60 of the gap: 15.25 − 13.75 × 0.05 = 14.5625.
  EXPECT_NEAR(bars.bars()[0].height, risen + (1.5f - risen) * 3 / 60, 1e-4f);
  // Each quiet frame keeps 95 % of the gap, so after 600 of them nothing measurable is left above
  // the minimum.
  for (int i = 0; i < 600; ++i) bars.advance(frame, quiet, quiet);
  EXPECT_NEAR(bars.bars()[0].height, 1.5f, 1e-3f);
}

TEST(SpectrumBars, BadSoundAndBadFramesLeaveTheBarsAtTheirMinimumAndDrawNothingBroken) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float value;    // every bin after a loud frame
    float seconds;  // the frame that follows the loud one
  };
  // A long frame is a trap of its own: at 3 per second, 2 s would cover 6 times the gap and throw
  // the bar far below its minimum unless the share stops at 1. The NaN and infinite values must
  // not stick in a height, since later frames build on the earlier one.
  const Case cases[] = {{"silence", 0, frame * 400},
                        {"NaN samples", nan, frame * 400},
                        {"endless values", inf, frame * 400},
                        {"a 2 s frame", 0, 2},
                        {"a NaN frame then a 2 s one", 0, nan}};
  platform::Engine engine;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (BarLayout layout : {BarLayout::Line, BarLayout::ExpandingCircle, BarLayout::Sphere}) {
      SpectrumBarsSettings settings;
      settings.layout = layout;
      SpectrumBars& bars = addBars(engine, settings);
      std::vector<float> loud(2048, 0.3f), bad(2048, c.value);
      bars.advance(frame, loud, loud);
      // NaN compares false with everything, so it needs its own branch before the comparison
      // below. The 2 s frame after it shows that the broken one left no NaN behind in the bars'
      // state.
      if (std::isnan(c.seconds)) {
        bars.advance(c.seconds, bad, bad);
        bars.advance(2, bad, bad);
      } else if (c.seconds > 1) {
        bars.advance(c.seconds, bad, bad);
      } else {
        for (int i = 0; i < 400; ++i) bars.advance(frame, bad, bad);
      }
      for (const SoundBar& bar : bars.bars()) ASSERT_NEAR(bar.height, 1.5f, 1e-3f) << bar.name;
      platform::DrawList list;
      bars.draw(list);
      EXPECT_FALSE(list.commands.empty());
      for (const auto& command : list.commands) {
        if (const auto* line = std::get_if<platform::LineCommand>(&command)) {
          // One NaN height or projection would surface here as a broken coordinate, even where the
          // heights themselves look right.
          ASSERT_TRUE(std::isfinite(line->x1) && std::isfinite(line->y1) && std::isfinite(line->x2) &&
                      std::isfinite(line->y2) && std::isfinite(line->thickness));
        }
      }
    }
  }
}

TEST(SpectrumBars, MissingPiecesAreLoggedAndTheBarsCarryOn) {
  platform::HeadlessAudioDevice device(48000, platform::HeadlessAudioDevice::Output::Skipped);
  // Built on the device's mixer but never given a clip, it serves the cases that need a source to
  // be present. The device is declared first so that it outlives the source.
  platform::AudioSource noClip(device.mixer());
  struct Case {
    const char* what;
    bool noTemplate;
    platform::AudioSource* source;
    const char* line;
    bool enabled, listensToAll;
  };
  // Only the missing template switches the component off. Without a source it falls back to
  // listening to everything, and a source without a clip just gets a hint in the log.
  const Case cases[] = {
      {"no bar template", true, &noClip, "Please assign Sound Bar Prefabs to the script", false, false},
      {"no source", false, nullptr, "No AudioSource detected 'Listen All Sounds' activated", true, true},
      {"a source without clip", false, &noClip, "Assign an AudioClip to the AudioSource and Play it!", true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Engine engine;
    SpectrumBarsSettings settings;
    if (c.noTemplate) settings.barTemplateB.reset();
    // Capturing starts before the component is made, so a line logged on creation counts as well
    // as one from the three frames.
    platform::log::startCapture();
    SpectrumBars& bars = addBars(engine, settings, &device.mixer(), c.source);
    engine.runHeadless(frame, 3);
    platform::log::stopCapture();
    EXPECT_TRUE(platform::log::capturedContains(c.line));
    EXPECT_EQ(bars.enabled(), c.enabled);
    EXPECT_EQ(bars.settings.listenToAll, c.listensToAll);
    for (const SoundBar& bar : bars.bars()) ASSERT_FLOAT_EQ(bar.height, 1.5f);
  }
}

TEST(SpectrumBars, TheCameraOrbitsItsTargetAtItsDistance) {
  platform::Engine engine;
  SpectrumBarsSettings settings;
  // With the target at the origin, the length of the eye vector is the orbit's distance.
  settings.cameraTarget = {0, 0, 0};
  SpectrumBars& bars = addBars(engine, settings);
  std::vector<float> quiet(2048);
  for (int i = 0; i < 60; ++i) bars.advance(frame, quiet, quiet);
  const platform::Vec3 eye = bars.camera.eye;
  EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z), 300, 1e-2f);
  // −15 °/s about up for a second carries the eye from straight in front (−z) towards +x.
  EXPECT_NEAR(std::atan2(eye.x, -eye.z) * 180 / 3.14159265f, 15, 0.2f);
  // The pointer over a bar's body finds that bar; empty sky finds none.
  const SoundBar& tenth = bars.bars()[10];
  // Half the height along growth is the middle of the body, a point that stays clear of the edges.
  const auto middle = bars.camera.project(tenth.position + tenth.growth * (tenth.height / 2));
  ASSERT_TRUE(middle.has_value());
  EXPECT_EQ(bars.barAt(middle->screen), 10);
  EXPECT_EQ(bars.barAt({640, 5}), -1);
  // Looking straight down, the ring still shows round.
  bars.settings.layout = BarLayout::ExpandingCircle;
  bars.applyLayout();
  // One more frame lets the camera take up the new layout before anything is drawn.
  bars.advance(frame, quiet, quiet);
  platform::DrawList list;
  bars.draw(list);
  EXPECT_EQ(list.commands.size(), 200u);  // body and glow of every bar
}

TEST(SpectrumBarsControls, ArrowsAndTheDPadStepTheLayoutsAndThePointerTintsItsBar) {
  platform::Engine engine;
  platform::Input input;
  SpectrumBarsSettings settings;
  // The camera has to stand still, because a point projected between two frames is used as the
  // pointer position in the next one.
  settings.rotateCamera = false;
  SpectrumBars& bars = addBars(engine, settings);
  engine.scenes()
      .activeScene()
      .createObject("Controls")
      .addComponent<SpectrumBarsControls>(input, bars, platform::Color{255, 255, 255, 255}, 100);
  using platform::ControllerButton;
  using platform::KeyCode;
  struct Step {
    platform::InputEvent press, release;
    BarLayout layout;
  };
  const platform::KeyEvent right{KeyCode::RightArrow, true}, left{KeyCode::LeftArrow, true};
  const platform::ControllerButtonEvent padRight{ControllerButton::DPadRight, true},
      padLeft{ControllerButton::DPadLeft, true};
  // Takes the event by value, so the press it is made from keeps its down state.
  auto up = [](auto event) {
    event.down = false;
    return event;
  };
  // The keys and the pad act on the same layout: the steps run forward twice, back twice to Line,
  // and once more to wrap to Sphere.
  const Step steps[] = {{right, up(right), BarLayout::Circle},
                        {padRight, up(padRight), BarLayout::ExpandingCircle},
                        {padLeft, up(padLeft), BarLayout::Circle},
                        {left, up(left), BarLayout::Line},
                        {left, up(left), BarLayout::Sphere}};
  for (const Step& step : steps) {
    input.beginFrame();
    input.apply(step.press);
    engine.runFrame(frame);
    EXPECT_EQ(bars.settings.layout, step.layout);
    // The release gets a frame of its own, so that the second left in a row arrives as a new
    // press.
    input.beginFrame();
    input.apply(step.release);
    engine.runFrame(frame);
  }
  // Back in the row: the pointer over bar 30's body tints it, the empty sky none.
  bars.settings.layout = BarLayout::Line;
  bars.applyLayout();
  const SoundBar& bar = bars.bars()[30];
  const auto middle = bars.camera.project(bar.position + bar.growth * (bar.height / 2));
  ASSERT_TRUE(middle.has_value());
  input.beginFrame();
  // Resting the pointer there is enough; no button is pressed.
  input.apply(platform::PointerMoveEvent{{middle->screen.x, middle->screen.y}});
  engine.runFrame(frame);
  EXPECT_EQ(bars.tint.index(), 30);
  input.beginFrame();
  input.apply(platform::PointerMoveEvent{{640, 5}});
  engine.runFrame(frame);
  EXPECT_EQ(bars.tint.index(), -1);
}

TEST(BarTint, OpacityFadesTheTintTowardsNone) {
  struct Case {
    float opacity;
    platform::Color expected;
  };
  // Opacity is a percentage kept within 0 to 100, so 250 acts as 100 and −5 as 0. It blends from
  // {0, 0, 0, 255} to the colour: at 50, red is 200 / 2 = 100 and alpha is 255 − 127 / 2 = 191.5,
  // rounded to 192.
  const Case cases[] = {{100, {200, 100, 50, 128}},
                        {50, {100, 50, 25, 192}},
                        {0, {0, 0, 0, 255}},
                        {250, {200, 100, 50, 128}},
                        {-5, {0, 0, 0, 255}}};
  for (const Case& c : cases) {
    BarTint tint;
    tint.setColor({200, 100, 50, 128}, c.opacity, 7);
    EXPECT_EQ(tint.index(), 7);
    EXPECT_EQ(tint.tint(), c.expected) << c.opacity;
    EXPECT_EQ(tint.scale(), (platform::Vec3{0.5f, 10, 0.5f}));
  }
}

}  // namespace
}  // namespace dojo::frontend
