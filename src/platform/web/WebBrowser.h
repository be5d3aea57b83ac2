// Opens a web page in the desktop's browser. Only http and https addresses without spaces or
// control characters are passed on, to "xdg-open" started directly (no shell ever sees the
// address). Headless, nothing is started: the addresses are recorded for tests and hooks.
#pragma once

#include <string>
#include <vector>

#include "platform/helpers/Result.h"

namespace dojo::platform {

class WebBrowser {
 public:
  static Status open(const std::string& url);

  // Headless: open() records instead of starting the browser.
  static void setHeadless(bool headless);
  static const std::vector<std::string>& recorded();
  static void clearRecorded();
};

}  // namespace dojo::platform
