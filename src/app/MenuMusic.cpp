/*
 * Renders the songs on a worker thread and hands the finished clips to the panel on the main
 * thread. The worker puts clips into `rendered_` under the mutex, and `collect` takes them out;
 * the panel itself is touched only from the main thread.
 */
#include "app/MenuMusic.h"

#include "content/CatalogSongs.h"
#include "frontend/LocalizationManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/helpers/Random.h"
#include "synth/SongSynthesizer.h"

namespace dojo::app {

MenuMusic::MenuMusic(std::vector<session::CatalogLevel> levels) : levels_(std::move(levels)) {
  // Its own generator: a seeded run's fights must not depend on the menu having opened.
  const int count = static_cast<int>(levels_.size());
  start_ = count > 0 ? platform::Random().rangeExclusive(0, count) : 0;
  // The first song to play is rendered first; the others follow in list order.
  std::vector<std::pair<int, synth::SongRecipe>> recipes;
  for (int i = 0; i < count; ++i) {
    const int index = (start_ + i) % count;
    // With 3 levels and a start of 2 the order is 2, 0, 1. The recipes are built here, so the
    // worker never reads `levels_`.
    recipes.emplace_back(index, content::recipeFor(levels_[index]));
  }
  worker_.start([this, recipes = std::move(recipes)] {
    for (const auto& [index, recipe] : recipes) {
      // Checked between songs only; a song once begun is rendered to its end.
      if (cancelled_.load(std::memory_order_acquire)) return;
      auto clip = std::make_shared<const platform::AudioClip>(synth::renderSong(recipe));
      const std::lock_guard lock(mutex_);
      rendered_.emplace_back(index, std::move(clip));
    }
  });
}

// The flag must be set before the join, or the join would wait for all the remaining songs.
MenuMusic::~MenuMusic() {
  cancelled_.store(true, std::memory_order_release);
  worker_.join();
}

void MenuMusic::retitle() {
  if (!panel_) return;
  for (std::size_t i = 0; i < levels_.size(); ++i)
    panel_->setTitle(static_cast<int>(i), frontend::LocalizationManager::getText(levels_[i].title, "Levels"));
}

frontend::MusicPanel& MenuMusic::panel(platform::AudioSource& source) {
  if (!panel_) {
    std::vector<frontend::SongEntry> songs;
    for (const session::CatalogLevel& level : levels_)
      songs.push_back(
          {"Downbeat Dojo", frontend::LocalizationManager::getText(level.title, "Levels"), nullptr});
    panel_ = std::make_unique<frontend::MusicPanel>(source, std::move(songs), start_);
    // Passes on songs that were finished before the panel existed.
    collect();
  }
  return *panel_;
}

void MenuMusic::collect() {
  // Without a panel the clips stay queued.
  if (!panel_) return;
  std::vector<std::pair<int, std::shared_ptr<const platform::AudioClip>>> ready;
  {
    const std::lock_guard lock(mutex_);
    // Swapping keeps the lock short, so the worker does not wait while the panel takes the clips.
    ready.swap(rendered_);
  }
  for (auto& [index, clip] : ready) panel_->setClip(index, std::move(clip));
}

}  // namespace dojo::app
