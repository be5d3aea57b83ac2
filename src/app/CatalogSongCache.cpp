/*
 * Keeps one rendered clip per level name and hands it out while the level still yields the recipe
 * it was rendered from.
 */
#include "app/CatalogSongCache.h"

#include "content/CatalogSongs.h"
#include "platform/audio/AudioClip.h"
#include "platform/helpers/Log.h"
#include "session/LevelCatalog.h"

namespace dojo::app {

std::shared_ptr<const platform::AudioClip> CatalogSongCache::clipFor(const session::CatalogLevel& level) {
  const synth::SongRecipe recipe = content::recipeFor(level);
  auto found = clips_.find(level.levelName);
  if (found != clips_.end() && found->second.recipe == recipe) return found->second.clip;
  platform::log::info("Rendering the song of " + level.levelName);
  auto clip = std::make_shared<const platform::AudioClip>(synth::renderSong(recipe));
  // Replaces an outdated entry under the same name; callers still holding the old clip keep it
  // alive.
  clips_[level.levelName] = {recipe, clip};
  return clip;
}

}  // namespace dojo::app
