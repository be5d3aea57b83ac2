/*
 * Builds a JSON report from the game's current state and writes it to a file. The ordered JSON
 * type keeps the keys in the order they are set here, so reports compare line by line.
 */
#include "app/RunReport.h"

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "frontend/PlayerSettings.h"
#include "platform/objects/Scene.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"

namespace dojo::app {

std::string runReportJson(Game& game) {
  nlohmann::ordered_json report;
  report["scene"] = game.host().engine().scenes().activeScene().name();
  report["language"] = game.services().preferences.getString(frontend::PlayerSettingKeys::language);
  if (const auto mode = game.host().windowMode()) {
    report["window"] = {{"width", mode->width}, {"height", mode->height}, {"fullscreen", mode->fullscreen}};
  } else {
    report["window"] = nullptr;
  }
  report["texts"] = game.host().lastFrameTexts();
  // Indented by two spaces. Invalid UTF-8 in a text is replaced by the substitute character; the
  // default handler would throw and lose the report.
  return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

platform::Status writeRunReport(Game& game, const std::filesystem::path& file) {
  return platform::AtomicFile::writeText(file, runReportJson(game));
}

}  // namespace dojo::app
