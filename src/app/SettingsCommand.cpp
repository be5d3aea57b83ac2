/*
 * Adds the "settings" command with its list, get, set and reset actions, which work on the
 * preferences file without opening the game. Parsing fills one shared request, and the chosen
 * action's callback passes it to run(), which opens the preferences, does the work and returns an
 * exit code. That code is 0 on success, 1 when the folder or file cannot be written and 2 for an
 * unknown key or a refused value. Results go to one stream and complaints to the other.
 */
#include "app/SettingsCommand.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <ostream>
#include <string>

#include "app/SettingsSceneData.h"
#include "frontend/LocalizationManager.h"
#include "frontend/PlayerSettings.h"
#include "platform/helpers/TerminalText.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"

namespace dojo::app {

namespace {

// Filled by the option parser. The actions share it, and fields that an action does not offer keep
// their defaults, such as an empty key for "list".
struct SettingsRequest {
  std::string key;
  std::string value;
  std::string dataDir;
  bool json = false;
};

// The ordered JSON type keeps the fields in the order written here, so the output is stable.
nlohmann::ordered_json entryJson(const frontend::SettingEntry& entry) {
  return {{"key", entry.key}, {"value", entry.value}, {"stored", entry.stored}};
}

void print(const frontend::SettingEntry& entry, const SettingsRequest& request, std::ostream& out) {
  if (request.json) {
    // The -1 puts the entry on a single line, and the replace handler substitutes invalid UTF-8 in
    // a stored value where dump() would otherwise throw.
    out << entryJson(entry).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return;
  }
  // A value goes through terminalSafe only in this plain form; the JSON form relies on JSON's own
  // escaping of control characters.
  out << entry.key << " = " << platform::terminalSafe(entry.value) << (entry.stored ? "" : "  (default)")
      << "\n";
}

bool isSettingKey(const std::string& key) {
  const auto keys = frontend::settingKeys();
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Stores what is pending; 1 when the file would not take it.
int closeStored(platform::Preferences& preferences, std::ostream& err) {
  // Asked before closing, so that preferences which cannot be kept are reported with their own
  // reason and not as a success.
  if (!preferences.persistent()) {
    err << "downbeat settings: not stored: " << preferences.unsavedReason() << "\n";
    return 1;
  }
  if (platform::Status closed = preferences.close(); !closed) {
    err << "downbeat settings: not stored: " << closed.error() << "\n";
    return 1;
  }
  return 0;
}

int run(const std::string& action, const SettingsRequest& request, std::ostream& out, std::ostream& err) {
  const platform::DataFolders folders = platform::DataFolders::resolve(request.dataDir);
  // The two reading actions skip this step, so looking at settings does not create the data
  // folder.
  if (action != "list" && action != "get") {
    if (platform::Status made = folders.create(); !made) {
      err << "downbeat settings: " << made.error() << "\n";
      return 1;
    }
  }
  platform::Preferences preferences(folders.preferencesFile());
  if (action == "list") {
    if (request.json) {
      nlohmann::ordered_json all = nlohmann::ordered_json::array();
      for (std::string_view key : frontend::settingKeys())
        all.push_back(entryJson(frontend::readSetting(preferences, key)));
      out << all.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    } else {
      for (std::string_view key : frontend::settingKeys())
        print(frontend::readSetting(preferences, key), request, out);
    }
    return 0;
  }
  // Handled before the key check because reset takes no key; the empty one would be refused there.
  if (action == "reset") {
    frontend::resetSettings(preferences);
    return closeStored(preferences, err);
  }
  // Only get and set come this far. A mistyped key ends with code 2 before anything is read or
  // written.
  if (!isSettingKey(request.key)) {
    err << "downbeat settings: \"" << platform::terminalSafe(request.key) << "\" is not a setting\n";
    return 2;
  }
  if (action == "get") {
    print(frontend::readSetting(preferences, request.key), request, out);
    return 0;
  }
  // A language is stored by its code, as the game's language choice keeps it.
  std::vector<std::string> languages;
  for (const frontend::LanguageInfo& language : frontend::LocalizationManager::availableLanguages())
    languages.push_back(language.code);
  // The value is judged against the known language codes too. A refusal returns before
  // closeStored, and its message says that nothing was stored.
  if (platform::Status written = frontend::writeSetting(preferences, request.key, request.value, languages);
      !written) {
    err << "downbeat settings: " << platform::terminalSafe(written.error()) << "; nothing stored\n";
    return 2;
  }
  return closeStored(preferences, err);
}

}  // namespace

void addSettingsCommand(CLI::App& app) { addSettingsCommand(app, std::cout, std::cerr); }

void addSettingsCommand(CLI::App& app, std::ostream& out, std::ostream& err) {
  CLI::App* settings =
      app.add_subcommand("settings", "The player's settings, as the settings screen keeps them");
  // Exactly one action must be given; a bare "settings" is a usage error.
  settings->require_subcommand(1);
  // Shared ownership is needed because the callbacks run during parsing, after this function has
  // returned. The two streams are captured by reference and must still exist then.
  auto request = std::make_shared<SettingsRequest>();
  auto add = [&](const char* name, const char* help) {
    CLI::App* command = settings->add_subcommand(name, help);
    CLI::Option* ownDataDir = command->add_option("--data-dir", request->dataDir, "The game's data folder");
    command->callback([request, ownDataDir, command, name, &out, &err] {
      takeDataDir(*command, *ownDataDir, request->dataDir);
      // A callback has no return value, so the exit code leaves as an exception, success included:
      // a 0 is thrown as well. Whoever parses the command line must catch it and take its code.
      throw CLI::RuntimeError(run(name, *request, out, err));
    });
    return command;
  };
  add("list", "Every setting with its value")->add_flag("--json", request->json, "One JSON list");
  CLI::App* get = add("get", "One setting's value");
  get->add_option("key", request->key, "The setting's key")->required();
  get->add_flag("--json", request->json, "Print {\"key\",\"value\",\"stored\"}");
  CLI::App* set = add("set", "Store one setting, when the settings screen could");
  set->add_option("key", request->key, "The setting's key")->required();
  set->add_option("value", request->value, "Its new value")->required();
  add("reset", "The screen's defaults (calibration and progress stay)");
}

CommandOutcome runSettingsCommand(const std::vector<std::string>& args) {
  // The function has two overloads, so the cast is needed to say which one is passed on.
  return runSubcommand(static_cast<SubcommandRegistrationTo>(addSettingsCommand), args);
}

}  // namespace dojo::app
