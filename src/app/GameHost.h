// Owns the engine and the media it runs on (window, renderer, input source, audio device) and
// plugs them into the engine's frame stages: input polls the source into Input and updates
// the touch controls, audio advances the device, drawing collects the scene's drawables and
// the touch controls into one DrawList and renders it. Headless it runs fixed 1/60 s frames
// with scripted input, a virtual audio device and a null (or an in-memory) renderer. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/drawing/DisplaySize.h"
#include "platform/drawing/DrawList.h"
#include "platform/drawing/WindowMode.h"
#include "platform/input/Input.h"
#include "platform/input/TouchControls.h"
#include "platform/objects/Engine.h"

namespace dojo::platform {
class AudioDevice;
class FontCache;
class HeadlessAudioDevice;
class InputSource;
class Renderer;
class SdlRenderer;
class Window;
}  // namespace dojo::platform

namespace dojo::app {

struct HostOptions {
  bool headless = false;
  // Headless: draw into memory with the software renderer so the frame can be saved.
  bool drawHeadless = false;
  // Headless with nobody looking (a bot's run): no draw pass at all. Drawing only reads the
  // scenes, so what the frames do is the same either way.
  bool skipDrawing = false;
  // Headless: the virtual sound device really mixes (to be recorded) instead of only moving
  // the sources on. What the frames do is the same either way.
  bool mixHeadlessAudio = false;
  bool vsync = true;
  int width = 1280;  // the window and the logical screen
  int height = 720;
};

class GameHost {
 public:
  static constexpr double headlessFrameSeconds = 1.0 / 60.0;

  // nullptr (logged) when the window or its renderer cannot be made. `input` replaces the
  // source the mode would choose (tests script the real loop's input with it).
  static std::unique_ptr<GameHost> create(const HostOptions& options,
                                          std::unique_ptr<platform::InputSource> input = nullptr);
  ~GameHost();  // scenes first (their audio sources), then the device, renderer and window
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  platform::Engine& engine() { return *engine_; }
  const platform::Input& input() const { return input_; }
  // The game scene's director hides the pointer when a controller plays.
  platform::Input& input() { return input_; }
  platform::TouchControls& touchControls() { return touchControls_; }
  platform::AudioDevice& audio() { return *audio_; }
  // The mixing virtual sound device of a headless host with mixHeadlessAudio (its last mix
  // is what the frame played), null otherwise.
  const platform::HeadlessAudioDevice* headlessAudio() const { return headlessAudio_; }
  platform::Renderer& renderer() { return *renderer_; }
  float screenWidth() const { return static_cast<float>(options_.width); }
  float screenHeight() const { return static_cast<float>(options_.height); }

  // With skipDrawing, the frames this answers yes to are drawn after all (asked at each
  // frame's draw stage, after the frame's updates): a bot's run takes its pictures this way.
  void drawFramesWhen(std::function<bool()> wanted) { drawWanted_ = std::move(wanted); }

  // Resizes the window; headless, the mode is only recorded. Sizes of 0 or less are ignored.
  void setWindowMode(platform::WindowMode mode);
  // The window's mode; headless, the last one set (none before that).
  std::optional<platform::WindowMode> windowMode() const;
  // The display's fullscreen sizes; headless (no window, no display) none.
  std::vector<platform::DisplaySize> displaySizes() const;
  // The texts drawn in the last drawn frame, in drawing order.
  std::vector<std::string> lastFrameTexts() const;

  // Runs frames until the window is closed, quit is requested or maxFrames have run.
  // Returns the frames run.
  std::int64_t run(std::optional<std::int64_t> maxFrames);

 private:
  explicit GameHost(const HostOptions& options);
  void pollInput();
  void drawFrame();

  HostOptions options_;
  // Declared in the order they are needed; destroyed in reverse, the engine first.
  std::unique_ptr<platform::AudioDevice> audio_;
  platform::HeadlessAudioDevice* headlessAudio_ = nullptr;  // audio_ when it mixes headless
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<platform::FontCache> headlessFonts_;  // measures text when nothing draws it
  std::unique_ptr<platform::Renderer> renderer_;
  platform::SdlRenderer* sdlRenderer_ = nullptr;  // renderer_ when it draws into the window
  std::unique_ptr<platform::InputSource> inputSource_;
  platform::Input input_;
  platform::TouchControls touchControls_;
  platform::DrawList frameDrawing_;
  platform::Point lastMappedPointer_{-1, -1};
  std::function<bool()> drawWanted_;
  std::optional<platform::WindowMode> recordedMode_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace dojo::app
