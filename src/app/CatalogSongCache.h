// The catalogue levels' music, rendered by the song synthesizer from each level's recipe the
// first time a level is played and kept in memory for the rest of the run. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "synth/SongSynthesizer.h"

namespace dojo::platform {
struct AudioClip;
}

namespace dojo::session {
struct CatalogLevel;
}

namespace dojo::app {

class CatalogSongCache {
 public:
  // The level's clip; rendered again only when the level's recipe changed since.
  std::shared_ptr<const platform::AudioClip> clipFor(const session::CatalogLevel& level);

 private:
  struct Rendered {
    synth::SongRecipe recipe;
    std::shared_ptr<const platform::AudioClip> clip;
  };
  std::map<std::string, Rendered, std::less<>> clips_;
};

}  // namespace dojo::app
