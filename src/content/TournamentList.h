// The server's list of events (and of finished events): the base names their three files are
// fetched by.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dojo::content {

struct TournamentList {
  static constexpr std::string_view xmlName = "TournamentList";

  std::vector<std::string> names;

  static void fields(auto& self, auto& v) { v("names", self.names); }
};

}  // namespace dojo::content
