// Pictures drawn from files the game rewrites while it runs (a custom track's waveform): whoever
// rewrites one reports it here, and every renderer that keeps the old picture reads it again.
// Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dojo::platform {

class SpriteFiles {
 public:
  // The sprite path exactly as draw commands name it.
  static void changed(std::string path);
  // Rises with every report.
  static std::uint64_t version();
  // The paths reported after `since` (a version), each once; nullopt-like `all` when so many
  // came since that they were not all kept: then every cached picture is to be dropped.
  struct Changes {
    std::vector<std::string> paths;
    bool all = false;
  };
  static Changes since(std::uint64_t version);
};

}  // namespace dojo::platform
