// Real input: drains the SDL event queue once per frame into Input, keeps game controllers
// open as they are plugged in and out, and applies the pointer visibility flag. Main thread;
// SDL video must be initialised before the first poll.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/input/InputSource.h"

namespace dojo::platform {

class SdlInputSource final : public InputSource {
 public:
  // Opens the game-controller subsystem; loads extra controller mappings from
  // `mappingDatabase` (a controller database text file) when that file exists.
  explicit SdlInputSource(const std::filesystem::path& mappingDatabase = {});
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  void pollFrame(Input& input) override;

  // Touch positions arrive as fractions of the window; they are scaled to this size (the
  // renderer's logical screen). Until set, the window's own size in pixels is used.
  void setLogicalSize(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace dojo::platform
