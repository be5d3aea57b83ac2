// Sends the log to a tool run's own file only, so the tool's output is its results.
#pragma once

#include <filesystem>

#include "platform/helpers/Log.h"

namespace dojo::app {

// The log goes to the run's folder only: the tool's output is its results.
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
