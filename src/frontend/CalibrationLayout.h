// Where the calibration screen puts its pieces and what its texts say, as the scene data sets
// them: the markers' rest positions, the four direction buttons, the tap line and the result.
#pragma once

#include <array>
#include <string>

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

struct CalibrationButtonLayout {
  platform::Rect rect;
  std::string label;
};

struct CalibrationLayout {
  float markerY = 300;
  float markerAX = 540;  // rest x of each marker
  float markerBX = 740;
  float markerRadius = 18;
  float laneWidth = 640;  // the line the markers swing along, centred between them
  platform::Color markerAColor;
  platform::Color markerBColor;
  // Up, Down, Left, Right.
  std::array<CalibrationButtonLayout, 4> buttons;
  float buttonLabelSize = 28;
  platform::Color pressColor;
  platform::Color buttonColor;
  platform::Color textColor;
  float resultY = 520;
  float resultSize = 30;
  float tapsSize = 22;
  // Shown until the measuring starts.
  std::string waitingText;
  // "{delay}" stands for the stored delay in whole milliseconds.
  std::string resultText;
  // "{taps}" for the taps counted, "{spread}" for their spread in whole milliseconds.
  std::string tapsText;
};

}  // namespace dojo::frontend
