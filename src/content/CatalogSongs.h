// The song of a catalogue level: its recipe from the catalogue entry, rendered by the synthesizer.
#pragma once

#include "synth/SongSynthesizer.h"

namespace dojo::session {
struct CatalogLevel;
}

namespace dojo::content {

synth::SongRecipe recipeFor(const session::CatalogLevel& level);

}  // namespace dojo::content
