// A pointer for the right stick: every 0.015 s it reads two named axes and, when either is off
// centre, moves by step × (x, y) pixels, held inside the screen. The first one made is kept for
// the whole run; a later one removes its own object.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/drawing/Vec2.h"
#include "platform/objects/SingletonComponent.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

struct GamepadCursorSettings {
  std::string axisX = "RightStickX";  // also "Horizontal", "Vertical", "RightStickY"
  std::string axisY = "RightStickY";
  float step = 14;         // pixels per tick at full tilt
  float shownSeconds = 2;  // it shows (and leads the backdrop) this long after it last moved
  platform::Color color;
};

class GamepadCursor : public platform::PersistentSingleton<GamepadCursor> {
 public:
  static constexpr float tickSeconds = 0.015f;

  GamepadCursor(const platform::Input& input, GamepadCursorSettings settings, platform::Vec2 screen);

  platform::Vec2 position() const { return position_; }
  // Moved by the stick lately.
  bool leading() const { return sinceMoved_ < settings_.shownSeconds; }
  const GamepadCursorSettings& settings() const { return settings_; }
  // The value of a named axis as this cursor reads it (screen y grows downwards).
  float axis(const std::string& name) const;

  void drawCursor(platform::DrawList& list) const;

 protected:
  void update() override;

 private:
  const platform::Input& input_;
  GamepadCursorSettings settings_;
  platform::Vec2 screen_;
  platform::Vec2 position_;
  float clock_ = 0;
  float sinceMoved_ = 1e9f;
};

}  // namespace dojo::frontend
