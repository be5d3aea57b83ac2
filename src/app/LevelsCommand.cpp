/*
 * Opens the level select without a window and reports what it shows. The command line fills
 * LevelsOptions; show starts the game in that scene, runs frames so that the screen can settle,
 * applies the choices and prints. describe gathers the state into one JSON object, and both forms
 * of output are made from it, so they cannot disagree. The exit code is 0 when all went well, 1
 * when the screen cannot open or the picture is not saved, and 2 for an unknown level.
 */
#include "app/LevelsCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>

#include "app/Game.h"
#include "content/LevelSelectScreen.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/TerminalText.h"
#include "platform/input/InputSource.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "session/SceneNames.h"

namespace dojo::app {

namespace {

// `select` is a catalogue number, not an index, and `tab` is kept within 1 to 3 by the parser. An
// empty `screenshot` means that no picture is saved.
struct LevelsOptions {
  std::string dataDir;
  int select = 0;  // 0: the screen's own first choice
  int tab = 1;
  std::string screenshot;
  bool json = false;
};

// Frames of 1/60 s: the first selection and the difficulty are done after 0.3 s, a second
// selection waits out the cooldown.
constexpr std::int64_t openFrames = 30;
// 70 frames are about 1.17 s. They are run only when --select asks for another level, on top of
// the 30 frames, or 0.5 s, of opening.
constexpr std::int64_t cooldownFrames = 70;

// The ordered JSON type keeps the keys in the order they are set here, so the printed object has
// the same layout on each run.
nlohmann::ordered_json describe(const content::LevelSelectScreen& screen) {
  nlohmann::ordered_json j;
  j["rank"] = screen.rank();
  j["exp"] = screen.exp();
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < screen.levels().size(); ++i) {
    nlohmann::ordered_json level;
    level["number"] = screen.levels()[i].number;
    level["requiredRank"] = screen.levels()[i].requiredRank;
    level["locked"] = screen.isLocked(i);
    levels.push_back(std::move(level));
  }
  j["levels"] = std::move(levels);
  // Stays null when no level is selected; printSummary tells that case by the absent "number".
  nlohmann::ordered_json selected;
  if (screen.selected()) {
    selected["number"] = screen.levels()[*screen.selected()].number;
    nlohmann::ordered_json replays = nlohmann::ordered_json::array();
    for (const content::ReplayEntry& entry : screen.listedReplays()) replays.push_back(entry.name);
    selected["replays"] = std::move(replays);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // A level without a leaderboard gets an empty list, not null, so a reader can count the rows
    // without a special case.
    if (screen.leaderboard()) {
      for (const session::LeaderboardPlace& place : *screen.leaderboard())
        rows.push_back({{"score", place.row.score}, {"name", place.row.name}});
    }
    selected["leaderboard"] = std::move(rows);
  }
  j["selected"] = std::move(selected);
  j["unreadableReplays"] = screen.unreadableReplays();
  return j;
}

// Reads only keys that describe sets. On a const object, operator[] does not add a missing key, so
// a key renamed there must be renamed here too.
void printSummary(std::ostream& out, const nlohmann::ordered_json& j) {
  out << "Rank " << j["rank"].get<int>() << ", " << j["exp"].get<int>() << " experience\n";
  for (const auto& level : j["levels"]) {
    out << "  level " << level["number"].get<int>() << ": rank " << level["requiredRank"].get<int>()
        << (level["locked"].get<bool>() ? ", locked" : "") << "\n";
  }
  if (j["selected"].contains("number")) {
    out << "Level " << j["selected"]["number"].get<int>() << ": " << j["selected"]["replays"].size()
        << " replays, " << j["selected"]["leaderboard"].size() << " leaderboard rows\n";
  }
  if (j["unreadableReplays"].get<int>() > 0)
    out << j["unreadableReplays"].get<int>() << " replay files could not be read (see the log)\n";
}

int show(const LevelsOptions& options, std::ostream& out, std::ostream& err) {
  LaunchOptions launch;
  launch.dataDir = options.dataDir;
  launch.headless = true;
  launch.vsync = false;
  launch.screenshot = options.screenshot;
  launch.startScene = std::string(session::SceneNames::levelSelect);
  // The tool's output is what it prints: the log goes to the data folder's file only.
  struct Quiet {
    Quiet() { platform::log::setEcho(false); }
    ~Quiet() { platform::log::setEcho(true); }
  } quiet;
  std::unique_ptr<Game> game = Game::start(launch);
  if (!game) {
    err << "downbeat levels: the level select cannot open\n";
    return 1;
  }
  platform::Engine& engine = game->host().engine();
  // Finds the screen by the object name that addLevelSelect gives it. The result is null when the
  // active scene has no such object or the object has no such component.
  auto screenOf = [&engine]() -> content::LevelSelectScreen* {
    platform::Object* object = engine.scenes().activeScene().find("LevelSelect");
    return object != nullptr ? object->getComponent<content::LevelSelectScreen>() : nullptr;
  };
  // The screen is looked up after these frames and not before, so that the start scene and its
  // first selection have had time to come about.
  engine.runHeadless(1.0 / 60, openFrames, [] { return false; });
  content::LevelSelectScreen* screen = screenOf();
  if (screen == nullptr) {
    err << "downbeat levels: the level select cannot open\n";
    return 1;
  }
  if (options.select != 0) {
    const auto& levels = screen->levels();
    // The list's size stands for "not found", as no valid index can equal it. The search compares
    // catalogue numbers; if two levels had the same number, the last would win.
    std::size_t index = levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i)
      if (levels[i].number == options.select) index = i;
    if (index == levels.size()) {
      err << "downbeat levels: there is no catalogue level " << options.select << "\n";
      return 2;
    }
    engine.runHeadless(1.0 / 60, cooldownFrames, [] { return false; });
    // Locked levels are shown too: the tool reads, it does not play.
    screen->selectLevel(index, true);
  }
  // The list is opened whichever tab is asked for, because describe reports the replays in any
  // case. showTab follows, so the requested tab has the last word.
  screen->openReplayList();
  screen->showTab(options.tab);
  // Two more frames let the changes take effect before the state is described and the picture is
  // saved.
  engine.runHeadless(1.0 / 60, 2, [] { return false; });
  const nlohmann::ordered_json j = describe(*screen);
  if (options.json) {
    out << j.dump() << "\n";
  } else {
    printSummary(out, j);
  }
  // The report has been printed by now, so a picture that cannot be saved changes the exit code to
  // 1 but does not cost the caller the output.
  if (!options.screenshot.empty()) {
    if (auto problem = game->saveScreenshot(options.screenshot)) {
      err << "downbeat levels: the picture is not saved: " << platform::terminalSafe(*problem) << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

void addLevelsCommand(CLI::App& app) { addLevelsCommand(app, std::cout, std::cerr); }

void addLevelsCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  // Shared with the callback, because the parser writes into these fields only after this function
  // has returned.
  auto options = std::make_shared<LevelsOptions>();
  CLI::App* levels =
      app.add_subcommand("levels", "The level select headless: rank, locks, replays, leaderboard");
  levels->add_option("--select", options->select,
                     "Choose this catalogue level (as a click would; locks shown)");
  levels->add_option("--tab", options->tab, "Show this tab: 1 the level, 2 its leaderboard, 3 its replays")
      ->check(CLI::Range(1, 3));
  levels->add_option("--screenshot", options->screenshot, "Save the screen as this PNG, 1280x720");
  levels->add_option("--data-dir", options->dataDir,
                     "The data folder to read (default: $DOJO_DATA_DIR, else the XDG folders)");
  levels->add_flag("--json", options->json, "Print one JSON object");
  levels->callback([options, &out, &err] { throw CLI::RuntimeError(show(*options, out, err)); });
}

CommandOutcome runLevelsCommand(const std::vector<std::string>& args) {
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addLevelsCommand), args);
}

}  // namespace dojo::app
