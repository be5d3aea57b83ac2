#include "app/Game.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace dojo::app {
namespace {

// Headless frames stand for one display refresh at 60 Hz.
constexpr double headlessFrameSeconds = 1.0 / 60.0;

}  // namespace

int runGame(const LaunchOptions& options) {
  platform::Engine engine;
  engine.scenes().registerScene("Boot", {});
  if (!engine.scenes().loadScene("Boot")) return 1;

  // The window (and with it the real-time loop) is added when the frontend assembles the menus.
  std::int64_t ran = engine.runHeadless(headlessFrameSeconds, options.frames.value_or(0));
  platform::log::info("downbeat: ran " + std::to_string(ran) + " frames");
  return 0;
}

}  // namespace dojo::app
