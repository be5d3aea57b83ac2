// The replay of the attempt just fought, as the results panel's save button writes it: the
// session's level and difficulty, and what the fighter, the spawner and the director recorded.
// Main thread, while the game scene is loaded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/ReplayRecord.h"
#include "platform/helpers/Result.h"

namespace dojo::app {

// `abilities`: the names of the abilities the run had on.
content::ReplayRecord replayOfRun(std::string name, std::vector<std::string> abilities = {});

// Builds the record under the typed name and writes it into the data folder's replays (the
// record keeps the name as typed). The file's path, or why it was not written (logged).
platform::Result<std::filesystem::path> saveReplay(const std::filesystem::path& gameDataFolder,
                                                   const std::string& name,
                                                   std::vector<std::string> abilities = {});

}  // namespace dojo::app
