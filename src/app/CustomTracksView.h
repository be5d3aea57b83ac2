// What the "Your Music" screen shows, written into the menu's interface each frame from the
// screen's state: the track's name, tempo, progress and notice lines, the two-layer preview
// (the picture faint behind, and in front the part filled so far: the analysis, then the
// playback), the tempo toggle's label, and the controls that need a prepared track enabled only
// then; and the load panel, which loads a typed path and says its length, rate and channels or
// why not. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CustomTracksSceneData.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class Image;
class InputField;
class Text;
}  // namespace dojo::platform

namespace dojo::content {
class CustomTracksScreen;
}

namespace dojo::frontend {
class DifficultySelector;
class MenuButton;
class MenuScreen;
}  // namespace dojo::frontend

namespace dojo::app {

class CustomTracksView : public platform::Component {
 public:
  CustomTracksView(content::CustomTracksScreen& tracks, frontend::MenuScreen& menu,
                   CustomTracksLayout layout);

  frontend::MenuButton* control(const std::string& action) const;
  const platform::Image& previewBack() const { return *back_; }
  const platform::Image& previewFront() const { return *front_; }
  platform::InputField& loadField() { return *loadField_; }
  const platform::Text& loadResult() const { return *loadResult_; }
  frontend::DifficultySelector& difficulty() { return *difficulty_; }
  // The load panel's button: loads the typed path and answers on its line.
  void loadTypedPath();

 protected:
  void awake() override;
  void lateUpdate() override;

 private:
  content::CustomTracksScreen& tracks_;
  frontend::MenuScreen& menu_;
  CustomTracksLayout layout_;
  platform::Text* title_ = nullptr;
  platform::Text* bpm_ = nullptr;
  platform::Text* progress_ = nullptr;
  platform::Text* notice_ = nullptr;
  platform::Image* back_ = nullptr;
  platform::Image* front_ = nullptr;
  platform::InputField* loadField_ = nullptr;
  platform::Text* loadResult_ = nullptr;
  frontend::DifficultySelector* difficulty_ = nullptr;
  platform::Text* importText_ = nullptr;
  platform::Image* importBack_ = nullptr;
  platform::Image* importBar_ = nullptr;
  std::vector<std::pair<std::string, frontend::MenuButton*>> controls_;
};

}  // namespace dojo::app
