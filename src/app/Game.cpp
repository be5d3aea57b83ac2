#include "app/Game.h"

#include "platform/Log.h"

namespace dojo::app {

int runGame(const LaunchOptions& options) {
  // The engine loop arrives with the core of the platform layer.
  std::int64_t frames = options.frames.value_or(0);
  for (std::int64_t i = 0; i < frames; ++i) {
  }
  platform::log::info("downbeat: ran " + std::to_string(frames) + " frames");
  return 0;
}

}  // namespace dojo::app
