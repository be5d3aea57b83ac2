// The chosen level's saved replays: one row per replay by its name (the chosen one in the
// highlight colour), the empty-state line, and Play, which is off until a replay is chosen.
// Pointer, keys and pad reach every row and Play. Main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontend/MenuTheme.h"
#include "platform/ui/UiElement.h"

namespace dojo::platform {
class Selectable;
class Text;
}  // namespace dojo::platform

namespace dojo::frontend {

class MenuButton;

struct ReplayListLook {
  MenuTheme theme;
  platform::Color highlight;
  std::string emptyText;
  std::string playText;
  float font = 20;
  float rowHeight = 40;
  int rows = 6;  // shown at once; the rest come into view as the focus moves
};

class ReplayListPanel : public platform::UiElement {
 public:
  ReplayListPanel(platform::Rect rectInParent, ReplayListLook look);

  std::function<void(std::size_t index)> onChoose;
  std::function<void()> onPlay;

  void show(const std::vector<std::string>& names, std::optional<std::size_t> chosen);
  std::size_t rowCount() const { return rows_.size(); }
  MenuButton& row(std::size_t index) { return *rows_[index]; }
  MenuButton& playButton() { return *play_; }
  // The first row, or Play when there is none: where the focus goes when the page opens.
  platform::Selectable* firstControl();

 private:
  ReplayListLook look_;
  std::vector<MenuButton*> rows_;
  MenuButton* play_ = nullptr;
  platform::Text* empty_ = nullptr;
  platform::UiElement* list_ = nullptr;
};

}  // namespace dojo::frontend
