// What the tournament screen shows, written into the menu's interface each frame from the
// screen's state: the scrolling list of events (pictures, name, rank window, countdown; the
// chosen one highlighted), the chosen event's song, tempo, countdown, badges, loading line and
// waveform, the controls of the song-needed and song-ready groups, and the message popup, which
// takes the focus while it is open. Main thread.
#pragma once

#include <cstdint>
#include <optional>

#include <array>
#include <string>
#include <vector>

#include "app/TournamentMenuSceneData.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Image;
class ScrollView;
class Text;
class UiElement;
}  // namespace dojo::platform

namespace dojo::content {
class TournamentScreen;
struct TournamentRun;
}  // namespace dojo::content

namespace dojo::frontend {
class EventPicture;
class MenuButton;
class MenuScreen;
}  // namespace dojo::frontend

namespace dojo::app {

class TournamentMenuView : public platform::Component {
 public:
  // `run`: the events' source, for the cached feed's "offline" line.
  TournamentMenuView(content::TournamentScreen& screen, frontend::MenuScreen& menu,
                     TournamentMenuLayout layout, const content::TournamentRun& run);

  frontend::MenuButton* control(const std::string& action) const;
  std::vector<frontend::MenuButton*> rows() const;
  frontend::MenuButton& popupButton() const { return *popupButton_; }
  // "offline · as of <date>" while the events shown are the cached feed; empty otherwise.
  const platform::Text& offlineLine() const { return *offline_; }
  // The list made again from the screen's entries.
  void refresh();

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  struct Row {
    frontend::MenuButton* button = nullptr;
    platform::Text* name = nullptr;
    platform::Text* rank = nullptr;
    platform::Text* countdown = nullptr;
  };
  struct Slot {
    frontend::EventPicture* picture = nullptr;
    platform::Text* exp = nullptr;
  };

  content::TournamentScreen& screen_;
  frontend::MenuScreen& menu_;
  TournamentMenuLayout layout_;
  const content::TournamentRun& run_;
  platform::Text* offline_ = nullptr;
  std::optional<std::int64_t> offlineShown_;
  platform::ScrollView* scroll_ = nullptr;
  std::vector<Row> rows_;
  std::array<Slot, 3> slots_;
  platform::Text* title_ = nullptr;
  platform::Text* bpm_ = nullptr;
  platform::Text* countdown_ = nullptr;
  platform::Text* loading_ = nullptr;
  platform::Text* empty_ = nullptr;
  platform::Image* waveform_ = nullptr;
  platform::UiElement* popup_ = nullptr;
  platform::Text* popupText_ = nullptr;
  frontend::MenuButton* popupButton_ = nullptr;
  std::vector<std::pair<std::string, frontend::MenuButton*>> controls_;
  bool popupWasShown_ = false;
};

}  // namespace dojo::app
