// One moment of a bot's run that was asked for (autoplay's --at): the first frame whose song
// time reached it, and where the fighter and the enemies stood in the picture then. Plain record.
#pragma once

#include <vector>

#include "app/AutoplayBand.h"
#include "app/AutoplayMusicMoment.h"
#include "frontend/StageMoment.h"

namespace dojo::app {

struct AutoplayMoment {
  double at = 0;       // the song seconds asked for
  float songTime = 0;  // the frame's song time, at or just past `at`
  frontend::StageMoment stage;
  AutoplayMusicMoment music;
  // The arena's bands and its ready oscillators then (none without an arena).
  std::vector<AutoplayBand> bands;
  int beatOscillators = 0;
  int timeOscillators = 0;
};

}  // namespace dojo::app
