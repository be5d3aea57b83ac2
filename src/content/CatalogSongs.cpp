/*
 * Copies a catalogue level's song data into a synthesizer recipe; the bpm comes from the level
 * itself, the rest from its song entry.
 */
#include "content/CatalogSongs.h"

#include "session/LevelCatalog.h"

namespace dojo::content {

synth::SongRecipe recipeFor(const session::CatalogLevel& level) {
  synth::SongRecipe recipe;
  recipe.name = level.song.name;
  recipe.bpm = level.bpm;
  recipe.seed = static_cast<std::uint32_t>(level.song.seed);
  recipe.bars = level.song.bars;
  recipe.rootNote = level.song.rootNote;
  recipe.minor = level.song.minor;
  recipe.swing = level.song.swing;
  return recipe;
}

}  // namespace dojo::content
