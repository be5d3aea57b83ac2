// A one-line text entry. Clicking or submitting starts editing; while editing it takes the
// typed characters (text input events), Backspace deletes, Return (or the pad's south button)
// confirms the edit and Escape (or the east button) restores the text from before the edit.
// onEndEdit runs whenever an edit ends, onSubmit only after a confirm.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/Selectable.h"

namespace dojo::platform {

class Input;

class InputField : public Selectable {
 public:
  using Selectable::Selectable;

  std::function<void(const std::string&)> onValueChanged;
  std::function<void(const std::string&)> onEndEdit;
  std::function<void(const std::string&)> onSubmit;
  std::string placeholder;
  int characterLimit = 0;  // characters (not bytes); 0 is unlimited
  float textSize = 20;
  Color textColor{20, 20, 20, 255};
  Color placeholderColor{120, 120, 120, 255};

  const std::string& text() const { return content; }
  // Cut to the character limit; notifies onValueChanged when the text changes.
  void setText(std::string text);

  bool isEditing() const { return editing; }
  void beginEdit();
  void endEdit();
  // Called by the canvas every frame while editing.
  void editFrame(const Input& input);

  void click() override { beginEdit(); }
  void submit() override { beginEdit(); }
  void deselected() override { endEdit(); }

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;

 private:
  std::string content;
  std::string beforeEdit;
  bool editing = false;
};

}  // namespace dojo::platform
