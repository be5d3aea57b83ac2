// The replays folder as read once: every readable replay in file-name order, and how many
// files were left out because they could not be read as one.
#pragma once

#include <vector>

#include "content/ReplayEntry.h"

namespace dojo::content {

struct ReplayListing {
  std::vector<ReplayEntry> replays;
  int unreadable = 0;
};

}  // namespace dojo::content
