/*
 * Turns the calibration's live state into draw commands: the lane and the two markers first, then
 * the buttons, then the text lines below. The view keeps no state of its own between frames. Both
 * text lines hang on the calibration's measuring flag, which swaps the waiting text for the result
 * and lets the taps line appear.
 */
#include "frontend/CalibrationView.h"

#include <cmath>
#include <utility>

#include "combat/Calibration.h"
#include "frontend/TextTemplate.h"

namespace dojo::frontend {

using platform::CircleCommand;
using platform::FillRectCommand;
using platform::TextAlign;
using platform::TextCommand;

// The calibration is held by reference and read in draw(), so it must outlive this view; the
// layout is the view's own.
CalibrationView::CalibrationView(const combat::Calibration& calibration, CalibrationLayout layout)
    : calibration_(calibration), layout_(std::move(layout)) {}

namespace {

// Rounds to the nearest whole number, halves away from zero: 12.5 gives "13" and -12.5 gives
// "-13".
std::string wholeMs(double ms) { return std::to_string(static_cast<long long>(std::lround(ms))); }

}  // namespace

std::string CalibrationView::resultLine() const {
  if (!calibration_.measuring) return layout_.waitingText;
  return fillIn(layout_.resultText, "delay", wholeMs(calibration_.storedDelay()));
}

std::string CalibrationView::tapsLine() const {
  if (!calibration_.measuring) return {};
  // The inner call fills in the tap count, and its result is the template for the spread.
  return fillIn(fillIn(layout_.tapsText, "taps", std::to_string(calibration_.tapCount())), "spread",
                wholeMs(calibration_.spread()));
}

void CalibrationView::draw(platform::DrawList& list) const {
  const CalibrationLayout& l = layout_;
  // Lane and texts share this midpoint of the rest positions. With the layout's defaults it is
  // (540 + 740) / 2 = 640, so a lane 640 wide runs from 320 to 960.
  const float centre = (l.markerAX + l.markerBX) / 2;
  list.add(FillRectCommand{{centre - l.laneWidth / 2, l.markerY - 2, l.laneWidth, 4}, l.buttonColor});
  list.add(CircleCommand{l.markerAX + calibration_.markerA, l.markerY, l.markerRadius, l.markerAColor, true});
  list.add(CircleCommand{l.markerBX + calibration_.markerB, l.markerY, l.markerRadius, l.markerBColor, true});

  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    const CalibrationButtonLayout& button = l.buttons[i];
    list.add(FillRectCommand{button.rect, calibration_.lit[i] ? l.pressColor : l.buttonColor});
    list.add(TextCommand{button.label, button.rect.x + button.rect.w / 2,
                         button.rect.y + (button.rect.h - l.buttonLabelSize) / 2, l.buttonLabelSize,
                         l.textColor, TextAlign::Center});
  }
  list.add(TextCommand{resultLine(), centre, l.resultY, l.resultSize, l.textColor, TextAlign::Center});
  // An empty line adds no command. By default the taps line sits at 520 + 30 + 12 = 562.
  if (const std::string taps = tapsLine(); !taps.empty())
    list.add(
        TextCommand{taps, centre, l.resultY + l.resultSize + 12, l.tapsSize, l.textColor, TextAlign::Center});
}

}  // namespace dojo::frontend
