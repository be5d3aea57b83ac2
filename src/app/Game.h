// Starts the engine, opens the first scene and runs frames until the player quits.
#pragma once

#include "app/CommandLine.h"

namespace dojo::app {

int runGame(const LaunchOptions& options);

}  // namespace dojo::app
