// What a run leaves for scripts at its end (--report FILE): the scene, the language, the window
// (null when there is none and none was set) and the texts drawn in the last frame, as JSON.
#pragma once

#include <filesystem>
#include <string>

#include "platform/helpers/Result.h"

namespace dojo::app {

class Game;

std::string runReportJson(Game& game);
platform::Status writeRunReport(Game& game, const std::filesystem::path& file);

}  // namespace dojo::app
