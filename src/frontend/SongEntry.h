// One song the menu music panel can play: who made it, its title, and its clip once rendered
// (null while the worker is still making it).
#pragma once

#include <memory>
#include <string>

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::frontend {

struct SongEntry {
  std::string artist;
  std::string title;
  std::shared_ptr<const platform::AudioClip> clip;
};

}  // namespace dojo::frontend
