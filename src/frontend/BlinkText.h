// A red word that blinks while it is shown (the fighter's "Stunned"): every 0.2 s its alpha
// toggles between 0 and 1.
#pragma once

#include <string>

#include "platform/drawing/DrawList.h"

namespace dojo::frontend {

class BlinkText {
 public:
  static constexpr float period = 0.2f;

  explicit BlinkText(std::string text) : text_(std::move(text)) {}

  // Moves its clock on; hidden ones restart lit when shown again.
  void advance(float dt);
  void show() { shown_ = true; }
  void hide();
  bool shown() const { return shown_; }
  bool lit() const { return lit_; }
  const std::string& text() const { return text_; }
  platform::Color color() const { return {255, 0, 0, static_cast<std::uint8_t>(lit_ ? 255 : 0)}; }

 private:
  std::string text_;
  bool shown_ = false;
  bool lit_ = true;
  float clock_ = 0;
};

}  // namespace dojo::frontend
