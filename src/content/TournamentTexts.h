// The tournament screen's words, in the player's language (scene data names their keys).
// "{min}", "{max}", "{name}", "{reason}" stand for the values they name.
#pragma once

#include <functional>
#include <string>

#include "platform/helpers/Result.h"

namespace dojo::content {

struct TournamentTexts {
  std::string lowRank;      // the player's rank is below the event's window
  std::string highRank;     // above it
  std::string wrongSong;    // the chosen file is not the event's song (another length)
  std::string unreadable;   // {name}, {reason}: the chosen file cannot be read
  std::string eventOver;    // the details' countdown once the event has ended
  std::string entryOver;    // a list entry's countdown once its event has ended
  std::string bpmSuffix;    // after the tempo
  std::string badgeExp;     // {exp}: the experience a badge is worth
  std::string rankFrom;     // {min}: an open window
  std::string rankWindow;   // {min}, {max}
  std::string notStarted;   // {reason}: Play was refused
  std::string linkRefused;  // {reason}: the event's page cannot be opened
  // A failure as {reason} shows it in the player's language; unset: its English message.
  std::function<std::string(const platform::Error&)> explain;
};

}  // namespace dojo::content
