// The song of a catalogue level: its recipe from the catalogue entry, rendered by the synthesizer.
#pragma once

#include "content/SongSynthesizer.h"

namespace dojo::session {
struct CatalogLevel;
}

namespace dojo::content {

SongRecipe recipeFor(const session::CatalogLevel& level);

}  // namespace dojo::content
