// Reads an arena file (data/Arenas/<Name>.json, the resource "Arenas/<Name>") strictly into the
// scenery it sets: the title, the sky material and camera effect by name, the light and fog
// colours, the prop templates with their shapes and oscillators, the bands that place them, and
// the look of the fight's music bars ("bars": colours, width, glow).
// A file that is too large, not JSON, nested too deeply or wrong in any field is refused with
// every problem found, each naming its field.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "combat/SceneryConfig.h"
#include "frontend/BarLook.h"

namespace dojo::platform {
class Resources;
}

namespace dojo::app {

struct ArenaFile {
  // Larger files are refused before they are read.
  static constexpr std::uintmax_t maxBytes = 1024 * 1024;
  // Lists and objects inside each other deeper than this are refused before parsing.
  static constexpr int maxDepth = 32;

  combat::SceneryConfig scenery;
  frontend::BarLook bars;
  // Empty: the file is sound. Each names the field ("bands[1].period must be above 0").
  std::vector<std::string> problems;
  // The file could not be read at all (missing, too large): problems holds why.
  bool unreadable = false;

  bool ok() const { return problems.empty(); }
};

// From JSON text; `source` opens each problem ("Arenas/Dojo: ...").
ArenaFile parseArenaFile(std::string_view text, const std::string& source);
ArenaFile readArenaFile(const std::filesystem::path& file);
// The resource path "Arenas/<Name>": only names under Arenas/ without "..", "." or "\".
ArenaFile loadArenaResource(const platform::Resources& resources, std::string_view resourcePath);

}  // namespace dojo::app
