// Designer values of the tournament screen, from its scene data: the words, the pictures a list
// entry's second picture is drawn from, the badges the run knows when no menu set them up, and
// the waveform's look.
#pragma once

#include <string>
#include <vector>

#include "content/Badge.h"
#include "content/TournamentTexts.h"
#include "content/WaveformStyle.h"

namespace dojo::content {

struct TournamentScreenConfig {
  TournamentTexts texts;
  std::vector<std::string> pictures;
  std::vector<Badge> badges;
  WaveformStyle waveform;
};

}  // namespace dojo::content
