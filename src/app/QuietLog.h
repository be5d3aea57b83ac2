// For a tool whose output is its results: while it lives, log lines go to a file only, not to
// stderr.
#pragma once

#include <filesystem>

#include "platform/helpers/Log.h"

namespace dojo::app {

class QuietLog {
 public:
  explicit QuietLog(const std::filesystem::path& file) {
    platform::log::setEcho(false);
    platform::log::setFile(file);
  }
  ~QuietLog() {
    platform::log::setFile({});
    platform::log::setEcho(true);
  }
  QuietLog(const QuietLog&) = delete;
  QuietLog& operator=(const QuietLog&) = delete;
};

}  // namespace dojo::app
