// One finished event's award row: the event's name, the player's place in it and, when the place
// earns a badge the catalogue holds, its picture and "exp: N". A row that is not shown (a place
// beyond 100) hides itself. Texts are Interface keys in the player's language. Main thread.
#pragma once

#include "content/AwardRow.h"
#include "platform/ui/UiElement.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {
class BadgePicture;
}

namespace dojo::app {

class AwardRowView : public platform::UiElement {
 public:
  AwardRowView(platform::Rect rectInParent, float textSize, platform::Color textColor);

  void show(const content::AwardRow& row);

  frontend::BadgePicture& badge() { return *badge_; }
  platform::Text& nameText() { return *name_; }
  platform::Text& rankText() { return *rank_; }
  platform::Text& expText() { return *exp_; }

 private:
  frontend::BadgePicture* badge_;
  platform::Text* name_;
  platform::Text* rank_;
  platform::Text* exp_;
};

}  // namespace dojo::app
