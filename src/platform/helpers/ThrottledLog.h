// The throttled diagnostic channel for lines a per-frame loop would otherwise print every
// frame: informational lines green, errors red, and only one frame out of every 3 s lets
// lines through. The frame loop calls beginFrame; main thread only.
#pragma once

#include <optional>
#include <string_view>

namespace dojo::platform {

class ThrottledLog {
 public:
  static constexpr double interval = 3.0;  // seconds between frames that let lines through

  // Starts a frame at `timeSeconds` (unscaled, so a paused game still reports). The frame
  // lets lines through when it is the first one or at least `interval` after the last that did.
  void beginFrame(double timeSeconds);
  // Lines written before the first frame pass, so start-up diagnostics are never lost.
  bool open() const { return open_; }

  void info(std::string_view text) const;
  void error(std::string_view text) const;

  static ThrottledLog& shared();

 private:
  std::optional<double> lastOpenFrame_;
  bool open_ = true;
};

}  // namespace dojo::platform
