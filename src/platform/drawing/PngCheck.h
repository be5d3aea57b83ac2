// The screenshot check CI runs on the game's first frame: a PNG of the expected size that
// shows more than one flat colour.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dojo::platform {

// nullopt when the file is a readable picture of width × height pixels that is not one flat
// colour; otherwise what is wrong, as one line.
std::optional<std::string> checkPng(const std::filesystem::path& path, int width, int height);

}  // namespace dojo::platform
