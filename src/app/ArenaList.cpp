/*
 * Reads the list of arenas on offer and picks the one that stages a fight, falling back step by
 * step. The list holds only paths; an arena file is opened when it is chosen, so a bad entry shows
 * up then. A failure is logged and returned as an empty result, leaving the caller to stage the
 * fight without scenery.
 */
#include "app/ArenaList.h"

#include <filesystem>
#include <system_error>

#include "app/ArenaFile.h"
#include "app/SceneNode.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

std::vector<std::string> loadArenaList(const platform::Resources& resources) {
  auto text = resources.loadText("scenes/Arena");
  if (!text) {
    platform::log::error("The arena list cannot be read: " + text.error());
    return {};
  }
  const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  std::vector<std::string> paths;
  try {
    if (root.is_discarded()) throw BadField("not valid JSON");
    const Node arenas = Node(root, "")["arenas"];
    for (std::size_t i = 0; i < arenas.size(); ++i) paths.push_back(arenas.at(i).text());
  } catch (const std::exception& bad) {
    // One bad entry discards the whole list, including the paths read before it.
    platform::log::error(std::string("The arena list in scenes/Arena cannot be read: ") + bad.what());
    return {};
  }
  return paths;
}

namespace {

std::optional<ChosenArena> load(const platform::Resources& resources, const std::string& path,
                                bool filesToo) {
  // The error_code overload reports a failed lookup as false instead of throwing, and the path is
  // then tried as a resource.
  std::error_code error;
  const bool isFile = filesToo && std::filesystem::is_regular_file(path, error);
  ArenaFile file = isFile ? readArenaFile(path) : loadArenaResource(resources, path);
  if (!file.ok()) {
    for (const std::string& problem : file.problems) platform::log::error("Arena: " + problem);
    return std::nullopt;
  }
  return ChosenArena{path, std::move(file.scenery), std::move(file.bars)};
}

}  // namespace

std::optional<ChosenArena> chooseArena(const platform::Resources& resources, std::string_view requested,
                                       const std::vector<std::string>& list, platform::Random& random,
                                       bool filesToo) {
  std::string wanted(requested);
  // The list must not be empty here, as the draw needs at least one index. A drawn arena that
  // fails to load is not drawn again: the first one replaces it.
  if (wanted == randomArena && !list.empty())
    wanted = list[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(list.size())))];
  // Still "random" at this point means the list was empty, so there is no path to load.
  if (!wanted.empty() && wanted != randomArena) {
    if (auto arena = load(resources, wanted, filesToo)) return arena;
  }
  if (list.empty()) {
    platform::log::error("No arena to fall back to: the fight is staged plainly");
    return std::nullopt;
  }
  platform::log::warning(
      (wanted.empty() ? std::string("No arena named") : "The arena \"" + wanted + "\" cannot be used") +
      ": the first arena, " + list.front() + ", stages the fight");
  // Paths in the list are resource paths, so files are left out here even when filesToo is set.
  if (auto arena = load(resources, list.front(), false)) return arena;
  platform::log::error("The first arena cannot be read either: the fight is staged plainly");
  return std::nullopt;
}

}  // namespace dojo::app
