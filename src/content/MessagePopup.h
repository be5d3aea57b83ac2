// A message over the tournament screen: shown with its text until the player closes it.
#pragma once

#include <string>

namespace dojo::content {

struct MessagePopup {
  bool shown = false;
  std::string text;

  void showMessage(std::string message) {
    text = std::move(message);
    shown = true;
  }
  void close() { shown = false; }
};

}  // namespace dojo::content
