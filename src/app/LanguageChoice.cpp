/*
 * Sets up the localization, tries a requested language and then boots one in every case, so an
 * empty or refused request still ends in bootLanguage.
 */
#include "app/LanguageChoice.h"

#include "frontend/LocalizationManager.h"
#include "platform/helpers/Log.h"

namespace dojo::app {

void chooseLanguage(const std::string& language, platform::Preferences& preferences,
                    platform::SceneManager& scenes) {
  using frontend::LocalizationManager;
  LocalizationManager::setup({nullptr, &preferences, &scenes, {}});
  if (!language.empty() && !LocalizationManager::setLanguage(language))
    platform::log::error("The language " + language + " is not available");
  LocalizationManager::bootLanguage();
}

}  // namespace dojo::app
