// The music panel of the menus for the whole run: the catalogue songs, rendered one after the
// other on a worker so the menu opens at once, and the one MusicPanel playing them through the
// menu music source. Scenes show it with a MusicPanelView; none owns it, so leaving a scene
// never leaves a panel behind. Main thread, except the rendering job.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "frontend/MusicPanel.h"
#include "platform/helpers/WorkerThread.h"
#include "session/LevelCatalog.h"

namespace dojo::platform {
class AudioSource;
}

namespace dojo::app {

class MenuMusic {
 public:
  // Starts rendering the levels' songs; the panel waits for a source.
  explicit MenuMusic(std::vector<session::CatalogLevel> levels);
  // Stops after the song being rendered and waits for it.
  ~MenuMusic();
  MenuMusic(const MenuMusic&) = delete;
  MenuMusic& operator=(const MenuMusic&) = delete;

  // The panel on that source (which must outlive it), made on the first call on a random song.
  frontend::MusicPanel& panel(platform::AudioSource& source);
  // Hands the songs rendered since the last call to the panel; once a frame.
  void collect();
  // Names the songs in the current language.
  void retitle();

 private:
  std::vector<session::CatalogLevel> levels_;
  int start_ = 0;  // the random first song
  std::unique_ptr<frontend::MusicPanel> panel_;
  std::mutex mutex_;
  std::vector<std::pair<int, std::shared_ptr<const platform::AudioClip>>> rendered_;  // guarded
  std::atomic<bool> cancelled_{false};
  platform::WorkerThread worker_;
};

}  // namespace dojo::app
