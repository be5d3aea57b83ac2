// The points of one scoring strike, floating along the score display: it waits out the rest of
// the quarter second after the previous popup, then moves until it passes its end. The
// interface drawing reads its text, size, weight and colour. Main thread.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/objects/Component.h"

namespace dojo::combat {

// Where popups start and end and how fast they move: designer values.
struct PopupPath {
  float startX = 0;
  float endX = 0;
  float speed = 0;  // units per second
};

class ScorePopup : public platform::Component {
 public:
  PopupPath path;
  int points = 0;
  std::string text;
  float fontSize = 35;
  bool bold = false;
  platform::Color color;
  float delay = 0;  // seconds left standing still

  // Shows points; stands still for delay seconds (when positive) first.
  void begin(int shownPoints, float waitSeconds, const PopupPath& popupPath);

 protected:
  void update() override;
};

}  // namespace dojo::combat
