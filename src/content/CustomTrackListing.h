// The readable tracks of the custom-track library, sorted by file name, and how many record
// files were left out because they could not be read.
#pragma once

#include <vector>

#include "content/CustomTrackEntry.h"

namespace dojo::content {

struct CustomTrackListing {
  std::vector<CustomTrackEntry> tracks;
  int skipped = 0;
};

}  // namespace dojo::content
