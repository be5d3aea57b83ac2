/*
 * Maps a catalogue level to a song recipe and caches the clip rendered from it under the level's
 * name. The recipe is rebuilt on every request and compared with the stored one, so an edited
 * level is rendered again.
 */
#include "app/CatalogueSongs.h"

#include "platform/AudioClip.h"
#include "platform/Log.h"
#include "session/LevelCatalog.h"

namespace dojo::app {

namespace {

// A recipe field missing from this comparison could change without the cached clip being replaced.
bool sameRecipe(const content::SongRecipe& a, const content::SongRecipe& b) {
  return a.name == b.name && a.bpm == b.bpm && a.seed == b.seed && a.bars == b.bars &&
         a.rootNote == b.rootNote && a.minor == b.minor && a.swing == b.swing && a.sampleRate == b.sampleRate;
}

}  // namespace

// The sample rate is not set here and keeps the recipe's default.
content::SongRecipe songRecipe(const session::CatalogLevel& level) {
  content::SongRecipe recipe;
  recipe.name = level.song.name;
  recipe.bpm = level.bpm;
  recipe.seed = static_cast<std::uint32_t>(level.song.seed);  // the catalogue holds it to 32 bits
  recipe.bars = level.song.bars;
  recipe.rootNote = level.song.rootNote;
  recipe.minor = level.song.minor;
  recipe.swing = level.song.swing;
  return recipe;
}

std::shared_ptr<const platform::AudioClip> CatalogueSongs::clipFor(const session::CatalogLevel& level) {
  const content::SongRecipe recipe = songRecipe(level);
  auto found = clips_.find(level.levelName);
  if (found != clips_.end() && sameRecipe(found->second.recipe, recipe)) return found->second.clip;
  platform::log::info("Rendering the song of " + level.levelName);
  auto clip = std::make_shared<const platform::AudioClip>(content::renderSong(recipe));
  clips_[level.levelName] = {recipe, clip};
  return clip;
}

}  // namespace dojo::app
