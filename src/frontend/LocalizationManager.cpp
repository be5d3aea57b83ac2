/*
 * Looks up texts in the current language's tables and, when that is not the default language, in
 * the default's tables as a second choice. All static methods share one State. Look-ups pass
 * through startOnce(), which reads the settings and picks a language on first use; setLanguage()
 * loads and swaps the tables, then refreshes the registered pictures and tells the scenes. setup()
 * discards what was loaded, so the whole sequence runs again at the next use.
 */
#include "frontend/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <set>

#include "frontend/LanguageSettings.h"
#include "frontend/LocalizedAsset.h"
#include "frontend/TextTable.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/TerminalText.h"
#include "platform/objects/Messages.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/xml/Xml.h"

namespace dojo::frontend {

namespace {

using Sheets = std::map<std::string, TextTable, std::less<>>;

// Everything the service remembers. The two flags are separate because the settings can be read,
// for instance to list the languages, before any language has been chosen.
struct State {
  LocalizationSetup setup;
  bool settingsRead = false;
  bool started = false;
  LanguageSettings settings;
  std::string current;
  Sheets sheets;    // the current language's
  Sheets fallback;  // the default language's, when another is current
  // Keys of the messages already written, with a prefix for their kind; emptied by a switch of
  // language so that gaps in the new tables are reported too.
  std::set<std::string, std::less<>> logged;
  std::vector<LocalizedAsset*> assets;
};

// Built on first use, so components constructed early can register without depending on the order
// of static initialization.
State& state() {
  static State instance;
  return instance;
}

const platform::Resources& resources() { return LocalizationManager::resources(); }

// Names that become parts of resource paths: letters and digits only.
bool isPlainName(std::string_view name) {
  // A slash, a dot or an empty name would change which resource the joined path points to, so such
  // names fail here, as do those over 16 characters.
  return !name.empty() && name.size() <= 16 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c));
  });
}

// The insert tells whether the key is new; a repeated one finds its entry in the set and writes
// nothing.
void logOnce(const std::string& key, const std::string& line) {
  if (state().logged.insert(key).second) platform::log::warning(line);
}

std::string shown(std::string_view text) { return platform::terminalSafe(text); }

// The file's text, refused unread above the tables' cap.
platform::Result<std::string> readResource(const std::string& path) {
  auto file = resources().resolve(path, {".xml"});
  if (!file) return platform::Result<std::string>::failure(file.error());
  return platform::AtomicFile::readText(*file, textTableMaxBytes);
}

void readSettings() {
  State& s = state();
  if (s.settingsRead) return;
  // Set before reading, so a missing or broken settings file is tried and logged once, not at
  // every look-up. setup() allows a new try.
  s.settingsRead = true;
  const std::string path = "Languages/LanguageSettings";
  auto text = readResource(path);
  if (!text) {
    platform::log::error("Language settings missing: " + text.error() + "; texts show empty");
    return;
  }
  auto read = platform::fromXml<LanguageSettings>(*text);
  if (!read) {
    platform::log::error("Language settings " + path + " cannot be read: " + read.error());
    return;
  }
  LanguageSettings settings = std::move(*read);
  // Codes and sheet names are joined into resource paths later, so entries that are not plain
  // names are dropped before the settings are stored.
  std::erase_if(settings.languages, [](const LanguageInfo& language) {
    if (isPlainName(language.code)) return false;
    platform::log::error("Language settings: the code \"" + shown(language.code) + "\" is left out");
    return true;
  });
  std::erase_if(settings.sheetTitles, [](const std::string& sheet) {
    if (isPlainName(sheet)) return false;
    platform::log::error("Language settings: the sheet \"" + shown(sheet) + "\" is left out");
    return true;
  });
  s.settings = std::move(settings);
}

Sheets loadSheets(const std::string& code) {
  Sheets sheets;
  for (const std::string& sheet : state().settings.sheetTitles) {
    const std::string path = "Languages/" + code + "_" + sheet;
    auto text = readResource(path);
    if (!text) {
      platform::log::error("Text table " + path + " missing: " + text.error() + "; the sheet is empty");
      // Indexing creates an empty table. The sheet then counts as loaded, and getText() can go on
      // to the default language instead of stopping at an unknown sheet.
      sheets[sheet];
      continue;
    }
    sheets[sheet] = parseTextTable(*text, path);
  }
  return sheets;
}

// A function given in the setup replaces the environment altogether, even when it returns an empty
// text.
std::string systemLocale() {
  if (const auto& own = state().setup.systemLocale) return own();
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    std::string_view locale(value);
    // Keeps the part before the first colon: "de:en" becomes "de". Without a colon find() gives
    // npos and the whole value stays.
    locale = locale.substr(0, locale.find(':'));  // LANGUAGE lists several
    // A value without a two-letter language, such as "C", is passed over, so a later variable can
    // still decide.
    if (!LocalizationManager::languageOfLocale(locale).empty()) return std::string(locale);
  }
  return {};
}

std::string storedLanguage() {
  const platform::Preferences* preferences = state().setup.preferences;
  return preferences ? preferences->getString(LocalizationManager::languageKey) : std::string();
}

// What a first use switches to.
void startOnce() {
  State& s = state();
  if (s.started) return;
  s.started = true;
  readSettings();
  const std::string stored = storedLanguage();
  if (s.settings.find(stored)) {
    LocalizationManager::setLanguage(stored);
    return;
  }
  if (!stored.empty())
    platform::log::warning("The stored language \"" + shown(stored) + "\" is not available");
  // The system's language counts just when the settings ask for it and list it; otherwise the
  // default language below is taken.
  if (s.settings.useSystemLanguage) {
    const std::string system = LocalizationManager::languageOfLocale(systemLocale());
    if (s.settings.find(system)) {
      LocalizationManager::setLanguage(system);
      return;
    }
  }
  LocalizationManager::setLanguage(s.settings.defaultLanguage);
}

}  // namespace

void LocalizationManager::setup(LocalizationSetup setup) {
  // The registered pictures are taken out before the state is replaced and put back after it. They
  // register in their constructors and would otherwise miss later switches.
  std::vector<LocalizedAsset*> assets = std::move(state().assets);
  state() = State{};
  state().setup = std::move(setup);
  state().assets = std::move(assets);
}

std::string LocalizationManager::getText(std::string_view key) {
  startOnce();
  const auto& sheets = state().settings.sheetTitles;
  // The first listed sheet is the default one; the fixed name stands in when the settings list
  // none.
  return getText(key, sheets.empty() ? std::string_view("Interface") : std::string_view(sheets.front()));
}

// Searches the current language's sheet, then the same sheet of the default language, and last
// returns the marker. An unknown sheet ends the search at once with an empty text, because the
// fallback tables are loaded from the same list of sheets.
std::string LocalizationManager::getText(std::string_view key, std::string_view sheetTitle) {
  startOnce();
  State& s = state();
  const auto sheet = s.sheets.find(sheetTitle);
  if (sheet == s.sheets.end()) {
    if (s.logged.insert("sheet " + std::string(sheetTitle)).second)
      platform::log::error("Text sheet " + shown(sheetTitle) + " is not loaded (asked for " + shown(key) +
                           ")");
    return {};
  }
  if (auto it = sheet->second.find(key); it != sheet->second.end()) return it->second;
  if (auto other = s.fallback.find(sheetTitle); other != s.fallback.end()) {
    if (auto it = other->second.find(key); it != other->second.end()) {
      logOnce("fallback " + std::string(sheetTitle) + "/" + std::string(key),
              "Text " + shown(key) + " missing in " + s.current + "_" + std::string(sheetTitle) +
                  "; shown in " + s.settings.defaultLanguage);
      return it->second;
    }
  }
  logOnce("missing " + std::string(sheetTitle) + "/" + std::string(key),
          "Text " + shown(key) + " missing in sheet " + std::string(sheetTitle));
  return "#!#" + std::string(key) + "#!#";
}

std::string LocalizationManager::formatText(
    std::string_view key, std::initializer_list<std::pair<std::string_view, std::string>> values) {
  std::string text = getText(key);
  for (const auto& [name, value] : values) {
    const std::string field = "{" + std::string(name) + "}";
    // The search goes on behind the inserted value, so a value that contains its own field cannot
    // loop forever. "{n} of {m}" with n = 3 and m = 10 becomes "3 of 10".
    for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
      text.replace(at, field.size(), value);
  }
  return text;
}

bool LocalizationManager::setLanguage(std::string_view code) {
  readSettings();
  State& s = state();
  // Counts as the first use. The refreshes below call currentLanguage(), which would otherwise
  // enter startOnce() and choose a language over the one being set.
  s.started = true;
  if (s.settings.find(code)) {
    const std::string chosen(code);
    if (s.setup.preferences) s.setup.preferences->setString(languageKey, chosen);
    s.current = chosen;
    s.sheets = loadSheets(chosen);
    const std::string& fallbackCode = s.settings.defaultLanguage;
    // Stays empty when the default language itself is chosen, as its tables are then already the
    // current ones.
    s.fallback =
        fallbackCode != chosen && s.settings.find(fallbackCode) ? loadSheets(fallbackCode) : Sheets{};
    s.logged.clear();
    // Runs over a copy of the list, so a picture registered or removed during a refresh does not
    // invalidate the loop. The tables are already swapped here, so listeners read the new
    // language.
    for (LocalizedAsset* asset : std::vector<LocalizedAsset*>(s.assets)) asset->refresh();
    if (s.setup.scenes) platform::broadcast(*s.setup.scenes, changedLanguageMessage, std::any(chosen));
    return true;
  }
  platform::log::error("Could not switch from language " + s.current + " to " + shown(code));
  // With a language already current, a failed switch changes nothing. Without one, the first
  // listed language is tried so that texts can be shown.
  if (!s.current.empty()) return false;
  if (!s.settings.languages.empty()) {
    const std::string first = s.settings.languages.front().code;
    setLanguage(first);
    platform::log::info("Switched to " + first + " instead");
  } else {
    platform::log::error("Please verify that you have the file: Resources/Languages/" + shown(code));
  }
  // False even after the change to the first language, because the code asked for is not the
  // current one.
  return false;
}

void LocalizationManager::bootLanguage() {
  readSettings();
  State& s = state();
  // A stored language that is available goes the same way as a first look-up. The choice below
  // differs from startOnce(): it does not ask useSystemLanguage, and an unmapped system language
  // becomes English instead of the settings' default.
  if (s.settings.find(storedLanguage())) {
    startOnce();
    return;
  }
  s.started = true;
  setLanguage(bootCode(languageOfLocale(systemLocale())));
}

std::vector<LanguageInfo> LocalizationManager::availableLanguages() {
  // Reads the settings without starting a language, so listing the choices neither loads tables
  // nor stores a code.
  readSettings();
  return state().settings.languages;
}

std::string LocalizationManager::currentLanguage() {
  startOnce();
  return state().current;
}

std::string LocalizationManager::languageOfLocale(std::string_view locale) {
  // The first two characters must be letters and a third must not be: "fr_CA" gives "FR", while
  // "C" is too short and "POSIX" goes on with a letter, so both give an empty code.
  if (locale.size() < 2 || !std::isalpha(static_cast<unsigned char>(locale[0])) ||
      !std::isalpha(static_cast<unsigned char>(locale[1])))
    return {};
  if (locale.size() > 2 && std::isalpha(static_cast<unsigned char>(locale[2]))) return {};
  std::string code(locale.substr(0, 2));
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return code;
}

std::string LocalizationManager::bootCode(std::string_view systemCode) {
  for (std::string_view spoken : {"FR", "DE", "IT", "RU", "ES"}) {
    if (systemCode == spoken) return std::string(spoken);
  }
  return "EN";
}

const platform::Resources& LocalizationManager::resources() {
  const platform::Resources* own = state().setup.resources;
  return own ? *own : platform::Resources::shared();
}

void LocalizationManager::registerAsset(LocalizedAsset& asset) { state().assets.push_back(&asset); }

// Called from the picture's destructor; the list holds plain pointers, so an entry left behind
// would dangle at the next switch.
void LocalizationManager::unregisterAsset(LocalizedAsset& asset) { std::erase(state().assets, &asset); }

}  // namespace dojo::frontend
