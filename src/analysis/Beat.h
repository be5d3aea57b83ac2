// One beat of a track's beat grid. A default Beat (all zero) stands for "no beat".
#pragma once

namespace dojo::analysis {

struct Beat {
  float length = 0;  // beat length in frames
  float bpm = 0;     // whole number 0 ... 199
  int index = 0;     // frame of the beat
};

}  // namespace dojo::analysis
