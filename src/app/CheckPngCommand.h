// `downbeat check-png FILE WIDTH HEIGHT`: whether a screenshot is a real picture of that size
// (exit 0) or what is wrong with it (printed, exit 1). Used by CI after a screenshot run.
#pragma once

#include "app/Subcommand.h"

namespace dojo::app {

void addCheckPngCommand(CLI::App& cli);

}  // namespace dojo::app
