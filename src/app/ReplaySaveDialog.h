// The results panel's replay save: the dialog opens with the name field preset to the local
// date and time ("MM-dd-yyyy_H-mm"), focus on Save, so the pad's south button saves with the
// preset; Return in the field saves the typed name. A write that fails keeps the dialog open
// saying why. A component of the game scene's stage; main thread.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BattleHud.h"
#include "platform/objects/Component.h"

namespace dojo::platform {
class UiCanvas;
}

namespace dojo::app {

class ReplaySaveDialog : public platform::Component {
 public:
  static constexpr std::string_view presetPattern = "MM-dd-yyyy_H-mm";

  SaveDialogView view;
  platform::UiCanvas* canvas = nullptr;
  platform::Selectable* resultsFocus = nullptr;  // where the focus goes back to
  std::string failedText;                        // "{reason}" stands for why
  std::filesystem::path gameDataFolder;
  // The names of the abilities the run had on; absent: none.
  std::function<std::vector<std::string>()> abilities;

  void open();
  // Saves under the field's text; false (and the dialog stays open, saying why) when the file
  // could not be written.
  bool save();
  void close();
  bool isOpen() const;
  // Runs the dialog's own actions ("SaveReplay", "SaveReplayConfirm", "SaveReplayCancel");
  // false for any other.
  bool act(std::string_view action);
};

}  // namespace dojo::app
