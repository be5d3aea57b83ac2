// The designer values of the timing feedback: its words, how long a popup stays over the fighter
// and where it rises, the hit-error strip under the song bar and the colours of each verdict.
// Read from the Battle scene's data.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"
#include "session/TimingTexts.h"

namespace dojo::frontend {

struct TimingFeedbackLayout {
  session::TimingTexts texts;
  float popupSeconds = 0.7f;
  float popupHeight = 240;                 // world units above the floor at the fighter
  float popupRise = 30;                    // screen pixels over its life
  float popupSize = 26;                    // text height, pixels
  platform::Rect strip{340, 36, 600, 10};  // screen pixels
  float stripRangeMs = 240;                // an end of the strip; further offsets sit at the end
  std::string earlySide = "early";         // the strip's ends
  std::string lateSide = "late";
  platform::Color stripBack{255, 255, 255, 38};
  platform::Color stripBand{92, 255, 122, 50};  // the offsets read as early or late
  platform::Color early{63, 208, 255, 255};
  platform::Color onBeat{92, 255, 122, 255};
  platform::Color late{255, 176, 63, 255};
  platform::Color offBeat{255, 79, 90, 255};
  platform::Color mutedText{164, 156, 196, 255};
};

}  // namespace dojo::frontend
