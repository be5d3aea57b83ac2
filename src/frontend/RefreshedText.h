// The game's own localized label: the text of its key (default sheet) at start and again on
// each refresh() the game asks for, not on the language notification. Main thread.
#pragma once

#include <string>

#include "platform/objects/Component.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {

class RefreshedText : public platform::Component {
 public:
  RefreshedText(platform::Text& target, std::string key);

  std::string key;

  void refresh();

 protected:
  void start() override { refresh(); }

 private:
  platform::Text* target_;
};

}  // namespace dojo::frontend
