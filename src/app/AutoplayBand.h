// One prop band of the arena at a moment of a bot's run: its period, how many props it holds,
// its net shifts so far and the x range its props were placed over. Plain record.
#pragma once

namespace dojo::app {

struct AutoplayBand {
  float period = 0;
  int props = 0;
  int shifts = 0;
  float minX = 0;
  float maxX = 0;
};

}  // namespace dojo::app
