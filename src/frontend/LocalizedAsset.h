// A picture in the player's language: an interface image whose sprite has a version under
// "Languages/Assets/<CODE>/<name>" (name: the last part of its own sprite path) shows that
// version, else its own. Refreshed at start and on every language switch. Any other target
// is logged ("Could not localize this object type: "), and so is none. Main thread.
#pragma once

#include <string>

#include "platform/objects/Component.h"

namespace dojo::platform {
class UiElement;
}

namespace dojo::frontend {

class LocalizedAsset : public platform::Component {
 public:
  explicit LocalizedAsset(platform::UiElement* target);
  ~LocalizedAsset() override;

  void refresh();

 protected:
  void start() override { refresh(); }

 private:
  platform::UiElement* target_;
  std::string ownSprite_;
  bool ownKnown_ = false;
};

}  // namespace dojo::frontend
