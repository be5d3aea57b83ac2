/*
 * Runs one shop action per call against the ability list stored in the data folder. The callback
 * settles which data folder counts, then run checks the words, loads the ability definitions,
 * opens the preferences and sets up a manager on them. A named action is first tested by refusal
 * and reaches the manager only when no reason against it is found. The result is flushed, loaded
 * again and printed, and the exit code leaves as a CLI::RuntimeError.
 */
#include "app/ShopCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/AbilityAssembly.h"
#include "app/AbilitySceneData.h"
#include "combat/AbilityManager.h"
#include "platform/helpers/EnumNames.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/TerminalText.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/xml/XmlValues.h"

namespace dojo::app {

namespace {

using combat::AbilityState;

// Filled by CLI11 during the parse and read by run. An empty dataDir means the option was given
// neither after the command nor before it.
struct ShopRequest {
  std::vector<std::string> words;  // the action and its ability's name
  bool json = false;
  std::string dataDir;
};

// Goes through formatFloat's text so that JSON shows those digits and not the widened float's:
// 0.1f cast straight to double would print as 0.10000000149011612.
double asStored(float value) { return std::strtod(platform::xml::formatFloat(value).c_str(), nullptr); }

// Empty when the stored list has no record of that name; the callers here take that as Locked.
std::optional<AbilityState> stateOf(const combat::AbilityProgress& progress, const std::string& name) {
  const auto it = std::ranges::find(progress.records, name, &combat::AbilityRecord::name);
  if (it == progress.records.end()) return std::nullopt;
  return it->state;
}

// Walks the manager's definitions, not the stored records: an ability without a record is still
// listed, as Locked, and a record without a definition is not shown.
void print(std::ostream& out, const combat::AbilityManager& manager, const combat::AbilityProgress& progress,
           bool json) {
  if (json) {
    nlohmann::ordered_json abilities = nlohmann::ordered_json::array();
    for (const combat::AbilityDef& def : manager.abilities) {
      abilities.push_back(
          {{"name", def.name},
           {"state", platform::enumName(stateOf(progress, def.name).value_or(AbilityState::Locked))},
           {"cost", def.cost},
           {"effect", platform::enumName(def.effect)},
           {"value", asStored(def.value)},
           {"multiply", def.multiply}});
    }
    const nlohmann::ordered_json result = {
        {"points", progress.points}, {"maxActive", manager.maxActive}, {"abilities", abilities}};
    // One line; bytes that are not valid UTF-8 are replaced, where dump would otherwise throw.
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return;
  }
  out << "Points: " << progress.points << ", at most " << manager.maxActive << " on at once\n";
  for (const combat::AbilityDef& def : manager.abilities) {
    out << "  " << def.name << "  "
        << platform::enumName(stateOf(progress, def.name).value_or(AbilityState::Locked)) << "  cost "
        << def.cost << "\n";
  }
}

// Why the manager will refuse, found before asking it; empty when it will not.
std::string refusal(const std::string& action, const combat::AbilityManager& manager,
                    const combat::AbilityProgress& progress, const combat::AbilityDef& def) {
  const AbilityState state = stateOf(progress, def.name).value_or(AbilityState::Locked);
  const std::string named = def.name + " is " + std::string(platform::enumName(state));
  if (action == "unlock") {
    if (state != AbilityState::Locked) return named + ", not Locked";
    // Exactly enough will do: 5 points pay a cost of 5, while 4 are refused with "costs 5 points;
    // 4 are left".
    if (progress.points < def.cost)
      return def.name + " costs " + std::to_string(def.cost) + " points; " + std::to_string(progress.points) +
             " are left";
  } else if (action == "on") {
    if (state != AbilityState::Unlocked) return named + ", not Unlocked";
    const auto on = std::ranges::count(progress.records, AbilityState::Active, &combat::AbilityRecord::state);
    // With maxActive 2, one ability on lets another through and two on refuse it.
    if (on >= manager.maxActive)
      return std::to_string(on) + " abilities are on already, at most " + std::to_string(manager.maxActive);
  } else if (action == "off") {
    if (state != AbilityState::Active) return named + ", not Active";
  }
  return {};
}

int run(const ShopRequest& request, std::ostream& out, std::ostream& err) {
  const std::string action = request.words.empty() ? "list" : request.words.front();
  const bool named = action == "unlock" || action == "on" || action == "off";
  // The count must match exactly: "shop" alone has 0 words and lists, "list" has 1, "on NAME" has
  // 2, and "list NAME" ends in the usage line.
  const std::size_t words = named ? 2 : request.words.empty() ? 0 : 1;
  if (!(named || action == "list" || action == "reset") || request.words.size() != words) {
    err << "downbeat shop: expected list, reset, or unlock / on / off with one ability name\n";
    return 2;
  }
  auto data = loadAbilitySceneData(platform::Resources::shared());
  if (!data) {
    err << "downbeat shop: " << data.error() << "\n";
    return 2;
  }
  const platform::DataFolders folders = platform::DataFolders::resolve(request.dataDir);
  if (platform::Status made = folders.create(); !made) {
    err << "downbeat shop: the data folder cannot be made: " << made.error() << "\n";
    return 1;
  }
  // The manager's log lines are diagnostics, not the tool's answer.
  struct Quiet {
    // Declared ahead of the preferences and the manager, so it is destroyed after them: the echo
    // stays off until both are gone, on the early returns too.
    Quiet() { platform::log::setEcho(false); }
    ~Quiet() { platform::log::setEcho(true); }
  } quiet;
  platform::Preferences preferences(folders.preferencesFile());
  combat::AbilityManager manager(preferences);
  configureAbilities(manager, *data);
  manager.storeNewListIfMissing();

  const std::string name = named ? request.words[1] : std::string{};
  const combat::AbilityDef* def = named ? manager.definition(name) : nullptr;
  if (named && def == nullptr) {
    err << "downbeat shop: there is no ability \"" << platform::terminalSafe(name) << "\"\n";
    return 2;
  }
  if (action != "reset") {
    if (const std::string problem = manager.loadProblem(); !problem.empty()) {
      err << "downbeat shop: the stored ability list cannot be read (left as it is; \"shop reset\" replaces "
             "it): "
          << platform::terminalSafe(problem) << "\n";
      return 2;
    }
  }
  std::optional<combat::AbilityProgress> progress = manager.load();
  int code = 0;
  if (action == "reset") {
    if (!manager.resetAll()) code = 1;
  } else if (named) {
    // The reason is worked out beforehand because the manager's answer is only tested as yes or
    // no; a no without a reason is reported as a failure to store.
    const std::string why = progress ? refusal(action, manager, *progress, *def) : std::string("no list");
    const bool done = why.empty() && (action == "unlock" ? manager.unlock(name)
                                      : action == "on"   ? manager.activate(name)
                                                         : manager.deactivate(name));
    if (!done) {
      err << "downbeat shop: refused: " << (why.empty() ? "the ability list could not be stored" : why)
          << "\n";
      code = 1;
    }
  }
  // Waits up to five seconds, after a plain list or a refusal as well, since a new list may have
  // been stored above.
  if (platform::Status stored = preferences.flush(std::chrono::seconds(5)); !stored) {
    err << "downbeat shop: the ability list is not stored: " << stored.error() << "\n";
    code = 1;
  }
  // Loaded afresh to show the state after the action; a refusal prints the list too.
  if (std::optional<combat::AbilityProgress> now = manager.load()) print(out, manager, *now, request.json);
  return code;
}

}  // namespace

void addShopCommand(CLI::App& app) { addShopCommand(app, std::cout, std::cerr); }

void addShopCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  // Shared with the callback, which runs once this function has returned. The streams are captured
  // by reference, so they must outlive the parse.
  auto request = std::make_shared<ShopRequest>();
  CLI::App* shop = app.add_subcommand(
      "shop", "The ability shop: list, unlock NAME, on NAME, off NAME or reset (default list)");
  shop->add_option("action", request->words, "list | unlock NAME | on NAME | off NAME | reset");
  shop->add_flag(
      "--json", request->json,
      "Print {\"points\", \"maxActive\", \"abilities\": [{name, state, cost, effect, value, multiply}]}");
  CLI::Option* ownDataDir = shop->add_option("--data-dir", request->dataDir, "The game's data folder");
  shop->callback([request, ownDataDir, shop, &out, &err] {
    // The data folder may also be given before the command, as the program's own option.
    if (ownDataDir->count() == 0) {
      if (const CLI::Option* dataDir = shop->get_parent()->get_option_no_throw("--data-dir");
          dataDir != nullptr && dataDir->count() > 0)
        request->dataDir = dataDir->as<std::string>();
    }
    // Thrown for 0 as well, so parse does not return normally after this command; runSubcommand
    // takes the code back out of the exception.
    throw CLI::RuntimeError(run(*request, out, err));
  });
}

CommandOutcome runShopCommand(const std::vector<std::string>& args) {
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addShopCommand), args);
}

}  // namespace dojo::app
