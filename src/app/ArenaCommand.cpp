/*
 * Turns the arena reader's result into a report, as text or as one JSON object, and into an exit
 * code. Registration binds the options to a shared struct, the parse fills it, and the callback
 * passes it to the check. A nonzero code leaves the callback as a CLI::RuntimeError for whoever
 * runs the parse. The scenery is printed only for a file without problems, since a refused one can
 * leave it partly filled.
 */
#include "app/ArenaCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <ostream>

#include "app/ArenaFile.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/TerminalText.h"

namespace dojo::app {

namespace {

struct ArenaCheckArguments {
  std::string file;
  bool json = false;
};

// The indexes are not checked here: the reader stores only positions of templates it has already
// added.
std::string templateNames(const combat::SceneryConfig& scenery, const combat::PropBandSettings& band) {
  std::string names;
  for (int index : band.templates) {
    if (!names.empty()) names += ", ";
    names += scenery.templates[static_cast<std::size_t>(index)].name;
  }
  return names;
}

int check(const ArenaCheckArguments& a, std::ostream& out) {
  const ArenaFile file = readArenaFile(a.file);
  // Too large or failing to read gives 2; bad JSON, too deep nesting or a wrong field gives 1,
  // because those leave unreadable unset.
  const int exitCode = file.ok() ? 0 : file.unreadable ? 2 : 1;
  const combat::SceneryConfig& s = file.scenery;
  if (a.json) {
    nlohmann::ordered_json j;
    j["file"] = a.file;
    j["ok"] = file.ok();
    j["problems"] = file.problems;
    if (file.ok()) {
      j["title"] = s.title;
      j["skyMaterial"] = platform::enumName(s.skyMaterial);
      j["cameraEffect"] = platform::enumName(s.cameraEffect);
      nlohmann::ordered_json bands = nlohmann::ordered_json::array();
      for (const combat::PropBandSettings& band : s.bands) {
        nlohmann::ordered_json templates = nlohmann::ordered_json::array();
        for (int index : band.templates)
          templates.push_back(s.templates[static_cast<std::size_t>(index)].name);
        bands.push_back({{"period", band.period},
                         {"propZ", {band.propZ.min, band.propZ.max}},
                         {"gap", {band.gap.min, band.gap.max}},
                         {"templates", std::move(templates)}});
      }
      j["bands"] = std::move(bands);
    }
    out << j.dump() << "\n";
    return exitCode;
  }
  // Problems can quote text from the file, so they pass through terminalSafe first.
  for (const std::string& problem : file.problems) out << platform::terminalSafe(problem) << "\n";
  if (!file.ok()) return exitCode;
  out << platform::terminalSafe(a.file) << ": \"" << platform::terminalSafe(s.title) << "\", sky "
      << platform::enumName(s.skyMaterial) << ", camera effect " << platform::enumName(s.cameraEffect) << ", "
      << s.templates.size() << " props, " << s.bands.size() << " bands\n";
  for (std::size_t i = 0; i < s.bands.size(); ++i) {
    const combat::PropBandSettings& band = s.bands[i];
    out << "  band " << i << ": period " << band.period << ", depth " << band.propZ.min << " to "
        << band.propZ.max << ", gap " << band.gap.min << " to " << band.gap.max << ": "
        << platform::terminalSafe(templateNames(s, band)) << "\n";
  }
  return 0;
}

}  // namespace

void addArenaCommand(CLI::App& cli) { addArenaCommand(cli, std::cout, std::cerr); }

void addArenaCommand(CLI::App& cli, std::ostream& out, std::ostream&) {
  CLI::App* arena = cli.add_subcommand("arena", "Tools for arena designers");
  arena->require_subcommand(1);
  // The options write into this struct during the parse, after this function has returned, so the
  // callback's copy of the pointer keeps it alive. The stream is captured by reference and must
  // outlive the parse too.
  auto arguments = std::make_shared<ArenaCheckArguments>();
  CLI::App* checkCommand = arena->add_subcommand(
      "check", "Read an arena file as the game does and list its bands (exit 1 problems, 2 unreadable)");
  checkCommand->add_option("file", arguments->file, "The arena file (data/Arenas/<Name>.json)")->required();
  checkCommand->add_flag("--json", arguments->json, "Print the outcome as one JSON object");
  checkCommand->callback([arguments, &out] {
    if (const int code = check(*arguments, out); code != 0) throw CLI::RuntimeError(code);
  });
}

CommandOutcome runArenaCommand(const std::vector<std::string>& args) {
  // The cast picks the overload that takes the two streams.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addArenaCommand), args);
}

}  // namespace dojo::app
