#include "app/AutoplayCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "platform/helpers/EnumNames.h"
#include "session/Difficulty.h"

namespace dojo::app {

namespace {

struct AutoplayOptions {
  AutoplayRequest request;
  std::string difficulty = "Normal";
  std::string bot = "perfect";
  bool json = false;
  bool timings = false;
};

std::vector<std::string> difficultyNames() {
  std::vector<std::string> names;
  for (const auto& [value, name] : platform::EnumNames<session::Difficulty>::values) names.emplace_back(name);
  return names;
}

const std::map<std::string, BotKind> bots{
    {"perfect", BotKind::Perfect}, {"random", BotKind::Random}, {"idle", BotKind::Idle}};

void printSummary(std::ostream& out, const AutoplayRequest& request, const std::string& bot,
                  const AutoplayResults& r) {
  out << "Level " << request.level << " (" << platform::enumName(request.difficulty) << ", " << bot
      << " bot): " << (r.victory ? "victory" : "defeat") << " after "
      << static_cast<int>(std::lround(r.songTime)) << " s\n"
      << "  score " << r.score << ", final score " << r.finalScore << "\n"
      << "  kills " << r.kills << ", misses " << r.misses << ", beats " << r.beats << ", damage " << r.damage
      << ", max combo " << r.maxCombo << "\n"
      << "  experience " << r.expBefore << " -> " << r.expAfter << "\n";
}

int play(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
  AutoplayRequest request = options.request;
  // The option's check took only names of the enumeration.
  request.difficulty = platform::enumFromName<session::Difficulty>(options.difficulty).value();
  request.bot = bots.at(options.bot);
  const AutoplayOutcome outcome = runAutoplay(request);
  if (!outcome.results) {
    err << "downbeat autoplay: " << outcome.error << "\n";
    return outcome.exitCode;
  }
  const AutoplayResults& r = *outcome.results;
  if (options.json) {
    out << resultsJson(r) << "\n";
  } else {
    printSummary(out, request, options.bot, r);
  }
  // Wall times differ from run to run: never part of the results.
  if (options.timings)
    err << "autoplay wall time: level start " << r.startSeconds << " s, " << r.frames << " frames "
        << r.frameSeconds << " s\n";
  return 0;
}

}  // namespace

std::string resultsJson(const AutoplayResults& r) {
  nlohmann::ordered_json j;
  j["victory"] = r.victory;
  j["score"] = r.score;
  j["finalScore"] = r.finalScore;
  j["kills"] = r.kills;
  j["misses"] = r.misses;
  j["beats"] = r.beats;
  j["damage"] = r.damage;
  j["maxCombo"] = r.maxCombo;
  j["songTime"] = std::round(static_cast<double>(r.songTime) * 1000) / 1000;
  j["expBefore"] = r.expBefore;
  j["expAfter"] = r.expAfter;
  return j.dump();
}

void addAutoplayCommand(CLI::App& app) { addAutoplayCommand(app, std::cout, std::cerr); }

void addAutoplayCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  auto options = std::make_shared<AutoplayOptions>();
  CLI::App* autoplay = app.add_subcommand(
      "autoplay", "A bot plays a catalogue level headless; prints the results the panel shows");
  autoplay->add_option("--level", options->request.level, "Catalogue level number")->required();
  autoplay->add_option("--difficulty", options->difficulty, "Practice, Normal (default), Hard or Expert")
      ->check(CLI::IsMember(difficultyNames()));
  autoplay->add_option("--bot", options->bot, "perfect (default), random or idle")
      ->check(CLI::IsMember({"perfect", "random", "idle"}));
  autoplay->add_option("--seed", options->request.seed,
                       "Seed of the game's and the random bot's draws (default 1)");
  autoplay->add_option("--data-dir", options->request.dataDir,
                       "Keep preferences, log and analysis cache here (default: a temporary folder, removed "
                       "afterwards; the player's own data are never touched)");
  autoplay->add_flag("--json", options->json, "Print the results as one JSON object");
  autoplay->add_flag("--draw", options->request.drawFrames,
                     "Draw every frame into memory as the game on screen would (for measurements; the "
                     "results are the same)");
  autoplay->add_flag("--timings", options->timings,
                     "Also print the wall time of the level's start and frames to stderr");
  autoplay->callback([options, &out, &err] { throw CLI::RuntimeError(play(*options, out, err)); });
}

CommandOutcome runAutoplayCommand(const std::vector<std::string>& args) {
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addAutoplayCommand), args);
}

}  // namespace dojo::app
