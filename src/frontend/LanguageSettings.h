// What the game's texts come in (resource "Languages/LanguageSettings"): the sheets of every
// language, the first being the default sheet; the languages offered; the language whose text
// stands in for a missing one; and whether a first start follows the system's language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/LanguageInfo.h"

namespace dojo::frontend {

struct LanguageSettings {
  static constexpr std::string_view xmlName = "LanguageSettings";

  std::vector<std::string> sheetTitles;
  std::vector<LanguageInfo> languages;
  std::string defaultLanguage;
  bool useSystemLanguage = true;

  static void fields(auto& self, auto& v) {
    v("sheetTitles", self.sheetTitles);
    v("languages", self.languages);
    v("defaultLanguage", self.defaultLanguage);
    v("useSystemLanguage", self.useSystemLanguage);
  }

  const LanguageInfo* find(std::string_view code) const {
    for (const LanguageInfo& language : languages) {
      if (language.code == code) return &language;
    }
    return nullptr;
  }
};

}  // namespace dojo::frontend
