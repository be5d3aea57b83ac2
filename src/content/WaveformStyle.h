// How a waveform preview is drawn: the picture's size, how many bars and their colour.
#pragma once

#include "platform/drawing/DrawList.h"

namespace dojo::content {

struct WaveformStyle {
  int width = 600;
  int height = 120;
  // Bars leave about one column per bar free at the right end; 60 on 600 keeps bars 5 wide.
  int bars = 60;  // taken as at least 1
  platform::Color colour = {255, 255, 255, 255};
};

}  // namespace dojo::content
