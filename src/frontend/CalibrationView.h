// Draws the calibration: the lane with its two swinging markers, the four direction buttons
// (in the press colour while their action is held) and, once it measures, the result with
// the taps counted and their spread. Reads the calibration's state each frame. Main thread.
#pragma once

#include <string>

#include "frontend/CalibrationLayout.h"
#include "frontend/DrawableComponent.h"

namespace dojo::combat {
class Calibration;
}

namespace dojo::frontend {

class CalibrationView : public DrawableComponent {
 public:
  CalibrationView(const combat::Calibration& calibration, CalibrationLayout layout);

  // The texts under the buttons as they stand now: the waiting line, or the result and taps.
  std::string resultLine() const;
  std::string tapsLine() const;

  void draw(platform::DrawList& list) const override;

 private:
  const combat::Calibration& calibration_;
  CalibrationLayout layout_;
};

}  // namespace dojo::frontend
