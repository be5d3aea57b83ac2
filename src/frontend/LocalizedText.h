// A label in the player's language: puts the text of its key (in its sheet, or the default
// sheet) into its target when enabled, at start and on "ChangedLanguage"; an empty key gives an
// empty text. The target is an interface text that outlives the component (one of the same
// object's canvas, as a rule). Main thread.
#pragma once

#include <string>

#include "platform/objects/Component.h"

namespace dojo::platform {
class Text;
}

namespace dojo::frontend {

class LocalizedText : public platform::Component {
 public:
  LocalizedText(platform::Text& target, std::string key, std::string sheet = {});

  std::string key;
  std::string sheet;  // empty: the default sheet

  void apply();

 protected:
  void awake() override;
  void onEnable() override { apply(); }
  void start() override { apply(); }

 private:
  platform::Text* target_;
};

}  // namespace dojo::frontend
