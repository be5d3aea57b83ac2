// One track of the custom-track library as listed: its record, the record file it came from
// and whether its music file can still be played.
#pragma once

#include <filesystem>

#include "content/CustomTrackRecord.h"

namespace dojo::content {

struct CustomTrackEntry {
  CustomTrackRecord record;
  std::filesystem::path recordFile;  // the ".xml" in the library folder
  bool missing = false;              // no source, or it is no longer a readable regular file
};

}  // namespace dojo::content
