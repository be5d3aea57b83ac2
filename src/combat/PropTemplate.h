// A prop an arena's bands place copies of: its name (copies are told apart from their
// neighbours by it), its picture, and the oscillators every copy carries. Plain record.
#pragma once

#include <string>
#include <vector>

#include "combat/BeatOscillator.h"
#include "combat/PropShape.h"
#include "combat/TimeOscillator.h"

namespace dojo::combat {

struct PropTemplate {
  std::string name;
  std::vector<PropShape> shapes;
  bool canvasGroup = false;  // fades act on the whole prop rather than its tint
  std::vector<BeatOscillatorSettings> beat;
  std::vector<TimeOscillatorSettings> time;
};

}  // namespace dojo::combat
