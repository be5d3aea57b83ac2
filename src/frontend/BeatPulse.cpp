/*
 * Counts beats from frame time and draws everything from that one fractional count, so disc,
 * rings, ticks and marker cannot drift apart. Its fraction drives the swell and the rings, its
 * remainder by beatsPerBar the bar.
 */
#include "frontend/BeatPulse.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/Time.h"

namespace dojo::frontend {

using platform::CircleCommand;
using platform::Color;
using platform::FillRectCommand;

BeatPulse::BeatPulse(platform::Rect screen, const MenuTheme& theme, BeatPulseLayout layout)
    : screen_(screen), theme_(theme), layout_(layout) {}

// A negative tempo counts as 0 and holds the pulse still. At 120 bpm, half a second adds one beat.
void BeatPulse::update() { beats_ += time().deltaTime() * std::max(layout_.bpm, 0.0f) / 60.0; }

void BeatPulse::draw(platform::DrawList& list) const {
  const float phase = static_cast<float>(beats_ - std::floor(beats_));
  // Decays from 1 on the beat to about 0.08 halfway through it.
  const float pulse = std::exp(-5.0f * phase);
  const float cx = screen_.x + screen_.w / 2;

  // Rings that spread out from the disc after each beat.
  for (int ring = 0; ring < 3; ++ring) {
    // Each ring takes over where the previous one was when the beat wraps, so three rings look
    // like a continuous spread, faded out at age 3.
    const float age = phase + static_cast<float>(ring);
    Color ringColor = theme_.accentSecondary;
    ringColor.a = static_cast<std::uint8_t>(std::clamp(160.0f * (1 - age / 3), 0.0f, 255.0f));
    list.add(CircleCommand{cx, layout_.centreY, layout_.radius * (1 + age * 0.6f), ringColor, false});
  }
  const float radius = layout_.radius * (1 + layout_.swell * pulse);
  list.add(CircleCommand{cx, layout_.centreY, radius, mix(theme_.buttonFocused, theme_.accent, pulse), true});

  const float left = cx - layout_.barWidth / 2;
  list.add(FillRectCommand{{left, layout_.barY - 2, layout_.barWidth, 4}, theme_.button});
  const double barPosition = std::fmod(beats_, static_cast<double>(beatsPerBar)) / beatsPerBar;
  // At 5.5 beats the second tick (index 1) is lit and the marker stands at 0.375 of the bar.
  const int currentBeat = static_cast<int>(std::floor(std::fmod(beats_, static_cast<double>(beatsPerBar))));
  for (int beat = 0; beat < beatsPerBar; ++beat) {
    const float x = left + layout_.barWidth * static_cast<float>(beat) / beatsPerBar;
    const Color tick = beat == currentBeat ? mix(theme_.mutedText, theme_.accent, pulse) : theme_.mutedText;
    list.add(FillRectCommand{{x - 3, layout_.barY - 14, 6, 28}, tick});
  }
  const float markerX = left + layout_.barWidth * static_cast<float>(barPosition);
  list.add(CircleCommand{markerX, layout_.barY, 10, theme_.text, true});
}

}  // namespace dojo::frontend
