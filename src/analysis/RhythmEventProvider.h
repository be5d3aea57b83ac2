// The component through which game code receives the analysis as events: the analyzer delivers,
// every frame, the beats, sub-beats, onsets, loudness changes and timing of the frames playback
// has reached, `offset` frames early. Registered while enabled. Main thread only.
#pragma once

#include <string>

#include "analysis/Beat.h"
#include "analysis/Onset.h"
#include "analysis/OnsetType.h"
#include "analysis/RhythmEvent.h"
#include "platform/objects/Component.h"

namespace dojo::analysis {

class RhythmEventProvider : public platform::Component {
 public:
  ~RhythmEventProvider() override;

  // Requested look-ahead in frames; the analyzer keeps it within 0 ... lead - 25.
  int offset = 0;

  // Written by the analyzer.
  int currentOffset = 0;    // look-ahead in effect
  float lastBeatPhase = 0;  // beat phase at the previous sub-beat check
  int currentFrame = 0;
  float interpolation = 0;
  int totalFrames = 0;

  RhythmEvent<Beat> onBeat;
  RhythmEvent<Beat, int> onSubBeat;  // count 0, 1, 2, 3: the quarter positions of the beat
  RhythmEvent<OnsetType, Onset> onOnset;
  RhythmEvent<int, float> onChange;                      // frame, level reached
  RhythmEvent<int, float, float, float> onTimingUpdate;  // frame, interpolation, beat length, phase
  RhythmEvent<int, int> onFrameChanged;                  // frame reached, newest analysed frame
  RhythmEvent<std::string, int> onSongLoaded;            // clip name, totalFrames
  RhythmEvent<> onEndOfSong;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace dojo::analysis
