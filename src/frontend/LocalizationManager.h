// The game's texts in the player's language: tables by language and sheet (resources
// "Languages/<CODE>_<sheet>", described by "Languages/LanguageSettings"), looked up by key.
// A static service: the first look-up loads the settings and switches to the stored language
// ("Language"), else the system's when the settings follow it, else the default one. A key the
// current language lacks shows the default language's text (logged once), one missing there too
// the marker "#!#key#!#". Switching stores the code, reloads every sheet, refreshes the
// localized pictures and sends "ChangedLanguage" (the code) to every object. Main thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/LanguageInfo.h"

namespace dojo::platform {
class Preferences;
class Resources;
class SceneManager;
}  // namespace dojo::platform

namespace dojo::frontend {

class LocalizedAsset;

struct LocalizationSetup {
  const platform::Resources* resources = nullptr;  // null: the game's data folders
  platform::Preferences* preferences = nullptr;    // keeps "Language"; null: nothing kept
  platform::SceneManager* scenes = nullptr;        // told of a switch; null: nobody
  // The system's locale ("de_DE.UTF-8"); null: LANGUAGE, LC_ALL, LC_MESSAGES, LANG in turn.
  std::function<std::string()> systemLocale;
};

class LocalizationManager {
 public:
  static constexpr std::string_view languageKey = "Language";
  static constexpr std::string_view changedLanguageMessage = "ChangedLanguage";

  // Where the service reads, stores and tells; forgets every table, so the next use is a first
  // use again.
  static void setup(LocalizationSetup setup);

  // The text of the key in the default sheet.
  static std::string getText(std::string_view key);
  // The text of the key in that sheet; an empty text (logged once) for a sheet the settings do
  // not list.
  static std::string getText(std::string_view key, std::string_view sheetTitle);
  // The text of the key (default sheet) with each "{name}" replaced by its value.
  static std::string formatText(std::string_view key,
                                std::initializer_list<std::pair<std::string_view, std::string>> values);
  // Switches to an available language; otherwise logs it, and when no language is current yet
  // switches to the first available one. True only when `code` is now current.
  static bool setLanguage(std::string_view code);
  // The start-up choice: the stored language when it is available, else the system's language
  // mapped to one the game speaks (French, German, Italian, Russian, Spanish; else English).
  static void bootLanguage();

  // For the language choice: what the settings offer, and the current code (empty before any).
  static std::vector<LanguageInfo> availableLanguages();
  static std::string currentLanguage();

  // "de_DE.UTF-8" → "DE"; empty for a locale without a two-letter language ("C", "POSIX").
  static std::string languageOfLocale(std::string_view locale);
  // The start-up mapping of a system language code to one of the game's.
  static std::string bootCode(std::string_view systemCode);
  // Where the tables and the localized pictures are found.
  static const platform::Resources& resources();

 private:
  friend class LocalizedAsset;
  static void registerAsset(LocalizedAsset& asset);
  static void unregisterAsset(LocalizedAsset& asset);
};

}  // namespace dojo::frontend
