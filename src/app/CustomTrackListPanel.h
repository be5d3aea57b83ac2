// The list of the library's tracks over the "Your Music" screen: one row per stored track (its
// name, marked when its music file is gone), the chosen row in the highlight colour, and the
// buttons to play it, locate its music, remove it or close the list. Keys, pad and pointer reach
// every row and button. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/CustomTracksSceneData.h"
#include "frontend/MenuTheme.h"
#include "frontend/UiCanvasComponent.h"

namespace dojo::platform {
class ScrollView;
class Text;
}  // namespace dojo::platform

namespace dojo::content {
class CustomTracksScreen;
}

namespace dojo::frontend {
class MenuButton;
}

namespace dojo::app {

class CustomTrackListPanel : public frontend::UiCanvasComponent {
 public:
  CustomTrackListPanel(const platform::Input& input, platform::Rect screen,
                       content::CustomTracksScreen& tracks, CustomTrackListLayout layout,
                       frontend::MenuTheme theme, platform::Color highlight);

  std::function<void()> onClose;
  std::function<void()> onLocate;  // the chosen entry's music is to be found again

  std::vector<frontend::MenuButton*> rows() const;
  frontend::MenuButton* button(const std::string& action) const;

 protected:
  void awake() override;
  void update() override;

 private:
  void build();
  void refreshRows();
  void showSelection();
  void act(const std::string& action);

  content::CustomTracksScreen& tracks_;
  CustomTrackListLayout layout_;
  frontend::MenuTheme theme_;
  platform::Color highlight_;
  platform::ScrollView* scroll_ = nullptr;
  platform::Text* notice_ = nullptr;
  std::vector<std::pair<std::string, frontend::MenuButton*>> buttons_;
  std::size_t shownTracks_ = static_cast<std::size_t>(-1);
  // A row's or button's action runs after the canvas update: it may rebuild the rows.
  std::function<void()> pending_;
};

}  // namespace dojo::app
