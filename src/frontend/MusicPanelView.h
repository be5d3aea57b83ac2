// Draws a MusicPanel in the menu theme (now playing, a seek bar, buttons with icons drawn from
// shapes, the song list that slides open and shut) and hands it the player's input: pointer
// clicks, Space/Backspace, and the pad (North play/pause, West stop, shoulders previous/next).
// It reads the panel each frame and owns nothing of it, so the panel outlives the scene; a
// mirror layout shows the header alone and starts nothing.
#pragma once

#include <functional>

#include "frontend/DrawableComponent.h"
#include "frontend/MenuTheme.h"
#include "frontend/MusicPanelLayout.h"
#include "platform/drawing/DrawList.h"
#include "platform/input/InputEvent.h"

namespace dojo::platform {
class Input;
}

namespace dojo::frontend {

class MusicPanel;

class MusicPanelView : public DrawableComponent {
 public:
  enum class Control { Previous, PlayPause, Stop, Next, List, Sort };
  static constexpr int controlCount = 6;

  // Input and panel must outlive the view.
  MusicPanelView(const platform::Input& input, MusicPanel& panel, MusicPanelLayout layout, MenuTheme theme);

  // True while a text field of the screen takes the keys; Space and Backspace are its then.
  std::function<bool()> textFieldFocused;
  // Runs first every frame: where the songs come from hands over the ones that became ready.
  std::function<void()> refresh;
  // Runs on "ChangedLanguage": where the songs come from names them anew.
  std::function<void()> languageChanged;

  // A mirror has the transport only: no list and no sorting.
  bool hasControl(Control control) const;
  platform::Rect controlRect(Control control) const;
  platform::Rect seekBarRect() const;
  // The n-th shown row of the list (row order, not song order), as far as the list is open.
  platform::Rect rowRect(int row) const;
  // 0 shut … 1 open.
  float listOpening() const { return opening_; }

  void draw(platform::DrawList& list) const override;

 protected:
  void awake() override;
  void update() override;

 private:
  void click(platform::Point at);
  void drawIcon(platform::DrawList& list, Control control, const platform::Rect& r) const;

  const platform::Input& input_;
  MusicPanel& panel_;
  MusicPanelLayout layout_;
  MenuTheme theme_;
  float opening_ = 1;
};

}  // namespace dojo::frontend
