#include "app/GameHost.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "frontend/DrawableComponent.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/HeadlessAudioDevice.h"
#include "platform/drawing/FontCache.h"
#include "platform/drawing/NullRenderer.h"
#include "platform/drawing/SdlRenderer.h"
#include "platform/drawing/Window.h"
#include "platform/helpers/Log.h"
#include "platform/helpers/ThrottledLog.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"
#include "platform/objects/FrameClock.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Resources.h"
#include "platform/ui/TextMeasurer.h"

namespace dojo::app {

namespace {

using platform::Renderer;

// Where vsync does not hold the loop back, frames are paced to the display; a display that does
// not say its rate is taken for the usual one.
constexpr int defaultRefreshRate = 60;

const platform::Color clearColor{0, 0, 0, 255};

// A picture the game drew itself (a custom track's waveform) is named by its full path in the
// game's data or cache folder; every other sprite is a resource.
bool inDataFolders(const std::filesystem::path& file) {
  // Normalising works on the text alone and folds "..", so "/data/../x.png" becomes "/x.png" and
  // no longer counts as lying under "/data".
  const std::filesystem::path normal = file.lexically_normal();
  const platform::DataFolders& folders = platform::DataFolders::current();
  for (const std::filesystem::path& folder : {folders.gameData, folders.persistentData}) {
    const std::filesystem::path root = folder.lexically_normal();
    // An empty root has no components and would match every path as a prefix, so it is skipped. A
    // path no longer than the root cannot name a file inside it.
    if (root.empty() || normal.native().size() <= root.native().size()) continue;
    // Whole components are compared, not characters: "/data/game" is a prefix of
    // "/data/game/a.png" but not of "/data/game2/a.png".
    auto [end, at] = std::mismatch(root.begin(), root.end(), normal.begin(), normal.end());
    if (end == root.end()) return platform::FileSystem::isFile(normal);
  }
  return false;
}

platform::ResourceResolver resourceResolver() {
  return [](std::string_view name) -> std::optional<std::filesystem::path> {
    // An absolute name is settled here and does not fall through to the resource lookup, even when
    // it is refused.
    if (const std::filesystem::path file(name); file.is_absolute()) {
      if (inDataFolders(file)) return file;
      return std::nullopt;
    }
    auto found = platform::Resources::shared().resolve(name);
    if (!found) return std::nullopt;
    return *found;
  };
}

}  // namespace

// Only stores the options; create() makes everything that can fail, so it can answer nullptr
// instead of leaving a half-built host with its caller.
GameHost::GameHost(const HostOptions& options) : options_(options) {}

std::unique_ptr<GameHost> GameHost::create(const HostOptions& options,
                                           std::unique_ptr<platform::InputSource> input) {
  std::unique_ptr<GameHost> host(new GameHost(options));
  platform::SdlRendererOptions drawing;
  drawing.logicalWidth = options.width;
  drawing.logicalHeight = options.height;

  if (options.headless) {
    if (options.drawHeadless) {
      auto offscreen =
          platform::SdlRenderer::createOffscreen(options.width, options.height, resourceResolver(), drawing);
      if (!offscreen) return nullptr;
      // The measurer belongs to the renderer object, which stays at its address when the
      // unique_ptr is moved on the next line.
      platform::setTextMeasurer(&offscreen->textMeasurer());
      host->renderer_ = std::move(offscreen);
    } else {
      host->headlessFonts_ = std::make_unique<platform::FontCache>();
      platform::setTextMeasurer(host->headlessFonts_.get());
      host->renderer_ = std::make_unique<platform::NullRenderer>(static_cast<float>(options.width),
                                                                 static_cast<float>(options.height));
    }
    host->inputSource_ = input ? std::move(input) : std::make_unique<platform::ScriptedInput>();
  } else {
    platform::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.vsync = options.vsync;
    host->window_ = platform::Window::open(windowOptions);
    if (!host->window_) return nullptr;
    auto onScreen = platform::SdlRenderer::create(*host->window_, resourceResolver(), drawing);
    if (!onScreen) return nullptr;
    platform::setTextMeasurer(&onScreen->textMeasurer());
    // Taken before the move, which leaves onScreen null. Only this branch sets sdlRenderer_, so an
    // offscreen host skips the pointer mapping in pollInput().
    host->sdlRenderer_ = onScreen.get();
    host->renderer_ = std::move(onScreen);
    if (input) {
      host->inputSource_ = std::move(input);
    } else {
      auto sdlInput = std::make_unique<platform::SdlInputSource>();
      sdlInput->setLogicalSize(options.width, options.height);
      host->inputSource_ = std::move(sdlInput);
    }
  }
  if (options.headless && options.mixHeadlessAudio) {
    auto device = std::make_unique<platform::HeadlessAudioDevice>();  // mixes
    host->headlessAudio_ = device.get();
    host->audio_ = std::move(device);
  } else {
    host->audio_ = platform::openAudioDevice(options.headless);
  }
  platform::log::info("Sound through the " + host->audio_->driverName() + " device at " +
                      std::to_string(host->audio_->sampleRate()) + " Hz");
  host->touchControls_.layout = platform::defaultTouchLayout(host->screenWidth(), host->screenHeight());

  host->engine_ = std::make_unique<platform::Engine>();
  // The hooks keep a plain pointer to the host. It stays valid because the host lives on the heap,
  // returning the unique_ptr does not move it, and the engine holding the hooks is destroyed
  // first.
  GameHost* self = host.get();
  platform::Engine& engine = *host->engine_;
  engine.addHook(platform::FrameHook::Input, [self](const platform::Time& time) {
    platform::ThrottledLog::shared().beginFrame(time.unscaledTime());
    self->pollInput();
  });
  // Sound advances by unscaled time, so a change of the game's time scale does not change how fast
  // the device moves on.
  engine.addHook(platform::FrameHook::Audio,
                 [self](const platform::Time& time) { self->audio_->advance(time.unscaledDeltaTime()); });
  if (options.headless && options.skipDrawing) {
    engine.addHook(platform::FrameHook::Draw, [self](const platform::Time&) {
      // Asked anew at each draw stage, so drawFramesWhen() may be called after create(); while no
      // function is set, nothing is drawn.
      if (self->drawWanted_ && self->drawWanted_()) self->drawFrame();
    });
  } else {
    engine.addHook(platform::FrameHook::Draw, [self](const platform::Time&) { self->drawFrame(); });
  }
  return host;
}

GameHost::~GameHost() {
  // The scenes' components may hold audio sources and read the input: they go first.
  engine_.reset();
  // Cleared only after the scenes are gone, yet before the members are destroyed, since it points
  // into the renderer or the headless font cache.
  platform::setTextMeasurer(nullptr);
}

void GameHost::pollInput() {
  inputSource_->pollFrame(input_);
  if (sdlRenderer_ && input_.pointerPosition() != lastMappedPointer_) {
    // SDL reports the pointer in window coordinates; the interface lives on the logical
    // screen, letterboxed inside the window. A position equal to the last mapped one is
    // that mapped one carried over from an earlier frame.
    const platform::Point raw = input_.pointerPosition();
    // For a 1280 x 720 screen in a 1920 x 1440 window the scale is 1.5 with bars of 180 above and
    // below, so (960, 720) maps to (640, 360). Without the check above, a resting pointer would be
    // mapped again next frame, to about (427, 120).
    const platform::Vec2 logical = sdlRenderer_->windowToLogical({raw.x, raw.y});
    lastMappedPointer_ = {logical.x, logical.y};
    input_.apply(platform::PointerMoveEvent{lastMappedPointer_});
  }
  // Must follow the mapping: the controls' layout was made for the logical screen size.
  touchControls_.update(input_);
  if (input_.quitRequested() || (window_ && window_->closeRequested())) engine_->requestQuit();
}

void GameHost::drawFrame() {
  // Cleared at the start of a frame rather than at its end, so the texts of the last drawn frame
  // stay readable in between.
  frameDrawing_.clear();
  frontend::collectDrawing(engine_->scenes(), frameDrawing_);
  // Appended after the scenes' drawing, so the controls come last in the drawing order.
  touchControls_.draw(frameDrawing_);
  renderer_->beginFrame(clearColor);
  renderer_->draw(frameDrawing_);
  renderer_->endFrame();
}

void GameHost::setWindowMode(platform::WindowMode mode) {
  if (mode.width <= 0 || mode.height <= 0) {
    platform::log::warning("Window size " + std::to_string(mode.width) + " x " + std::to_string(mode.height) +
                           " ignored");
    return;
  }
  if (window_) {
    window_->setResolution(mode.width, mode.height, mode.fullscreen);
  } else {
    // Kept so that windowMode() can report the requested mode back when there is no window.
    recordedMode_ = mode;
  }
  platform::log::info("Window set to " + std::to_string(mode.width) + " x " + std::to_string(mode.height) +
                      (mode.fullscreen ? ", fullscreen" : ", windowed") +
                      (window_ ? "" : " (headless: recorded)"));
}

std::optional<platform::WindowMode> GameHost::windowMode() const {
  if (!window_) return recordedMode_;
  return platform::WindowMode{window_->width(), window_->height(), window_->fullscreen()};
}

std::vector<platform::DisplaySize> GameHost::displaySizes() const {
  return window_ ? window_->displaySizes() : std::vector<platform::DisplaySize>{};
}

std::vector<std::string> GameHost::lastFrameTexts() const {
  std::vector<std::string> texts;
  for (const platform::DrawCommand& command : frameDrawing_.commands) {
    if (const auto* text = std::get_if<platform::TextCommand>(&command)) texts.push_back(text->text);
  }
  return texts;
}

std::int64_t GameHost::run(std::optional<std::int64_t> maxFrames) {
  // Without a frame count the limit is the largest 64-bit number, in practice no limit.
  const std::int64_t limit = maxFrames.value_or(std::numeric_limits<std::int64_t>::max());
  // Needed before the real-time loop, whose callback counts up before it compares and so could not
  // stop at zero frames.
  if (limit <= 0) return 0;
  if (options_.headless) return engine_->runHeadless(headlessFrameSeconds, limit);
  platform::SteadyClock clock;
  std::int64_t ran = 0;
  const int rate = window_ ? window_->refreshRate() : 0;
  // A rate of 0, unknown or without a window, falls back to 60 and gives about 16.7 ms a frame;
  // 144 Hz gives about 6.9 ms.
  const double frameSeconds = 1.0 / (rate > 0 ? rate : defaultRefreshRate);
  platform::log::info("Frames paced to " + std::to_string(rate > 0 ? rate : defaultRefreshRate) +
                      " a second");
  // With a limit of 3 the callback answers false, false, true. Capturing ran by reference works
  // because the call returns before ran goes out of scope.
  return engine_->runRealtime(clock, frameSeconds, [&ran, limit] { return ++ran >= limit; });
}

}  // namespace dojo::app
