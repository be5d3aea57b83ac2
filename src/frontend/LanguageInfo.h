// One language the game offers: its code ("EN", "DE"), which names its text tables, and its
// name as its speakers write it, for the language choice.
#pragma once

#include <string>
#include <string_view>

namespace dojo::frontend {

struct LanguageInfo {
  static constexpr std::string_view xmlName = "Language";

  std::string code;
  std::string title;

  static void fields(auto& self, auto& v) {
    v("code", self.code);
    v("title", self.title);
  }

  bool operator==(const LanguageInfo&) const = default;
};

}  // namespace dojo::frontend
