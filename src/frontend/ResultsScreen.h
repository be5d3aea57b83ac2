// What the results panel adds to the run's numbers, read from the level director and the panel
// every frame: the line saying why the run ended, and where the keys and the pad are. When the
// results open, the name field (if the run enters the leaderboard) takes the typing at once,
// otherwise the first button has the focus; once the name is stored the focus moves to the
// first button. Main thread.
#pragma once

#include <array>
#include <string>

#include "platform/drawing/DrawList.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class InputField;
class Selectable;
class Text;
class UiCanvas;
}  // namespace dojo::platform

namespace dojo::session {
class LevelDirector;
class ResultsPanel;
}  // namespace dojo::session

namespace dojo::frontend {

class ResultsScreen : public platform::Component {
 public:
  // Set when the scene is assembled; absent ones are skipped.
  platform::UiCanvas* canvas = nullptr;
  const session::ResultsPanel* panel = nullptr;
  platform::Text* reasonText = nullptr;
  platform::Selectable* firstButton = nullptr;
  platform::InputField* nameInput = nullptr;
  // By RunEndReason.
  std::array<std::string, 3> reasonTexts;
  platform::Color victoryColor;
  platform::Color defeatColor;

  // One frame from the director's run summary and the panel's name entry.
  void show(const session::LevelDirector& director);

 protected:
  void lateUpdate() override;

 private:
  bool shown_ = false;
  bool nameEntryOpen_ = false;
};

}  // namespace dojo::frontend
