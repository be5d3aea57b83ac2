// A button showing the chosen option that opens a list of all options below itself. The
// open list is drawn above everything else and takes the next pointer press: an option
// chooses it, anywhere else closes the list.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"

namespace dojo::platform {

class Dropdown : public Selectable {
 public:
  using Selectable::Selectable;

  std::function<void(int)> onValueChanged;
  float textSize = 20;
  Color textColor{20, 20, 20, 255};
  Color listColor{250, 250, 250, 255};
  Color highlightColor{180, 210, 250, 255};

  const std::vector<std::string>& options() const { return choices; }
  // Keeps the chosen index when it still exists, otherwise nothing is chosen.
  void setOptions(std::vector<std::string> options);
  // The chosen index, −1 when none (a stored text that matches no option).
  int value() const { return chosen; }
  void setValue(int index);
  void setValueWithoutNotify(int index);
  // The chosen option's text; empty when none.
  std::string selectedText() const;

  bool isListOpen() const { return listOpen; }
  void openList();
  void closeList();
  int highlightedOption() const { return highlighted; }
  Rect optionRect(int index) const;  // screen pixels, below the dropdown

  // While the list is open: the press at p chooses an option or closes the list.
  void listPointerDown(Point p);
  void drawList(DrawList& list, const UiDrawState& state) const;

  void click() override;
  void submit() override;
  bool move(MoveDirection direction) override;
  bool cancel() override;
  void deselected() override { closeList(); }

 protected:
  void drawSelf(DrawList& list, const Rect& screen, const UiDrawState& state) const override;

 private:
  void change(int index, bool notify);

  std::vector<std::string> choices;
  int chosen = -1;
  int highlighted = 0;
  bool listOpen = false;
};

}  // namespace dojo::platform
