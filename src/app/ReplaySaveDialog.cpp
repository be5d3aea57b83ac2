/*
 * Runs a save dialog whose only open or closed state is the panel's visible flag. act maps the
 * menu's action names to open, save and close; save closes the dialog only after the file is
 * written. The view's pointers may be null, and each is checked before use.
 */
#include "app/ReplaySaveDialog.h"

#include "app/ReplayOfRun.h"
#include "frontend/ReasonText.h"
#include "platform/helpers/Clock.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"

namespace dojo::app {

void ReplaySaveDialog::open() {
  if (view.panel == nullptr) return;
  if (view.input != nullptr)
    view.input->setText(platform::Clock::format(platform::Clock::nowLocal(), presetPattern));
  if (view.message != nullptr) view.message->text.clear();
  view.panel->visible = true;
  if (canvas != nullptr) canvas->setSelected(view.firstButton);
}

bool ReplaySaveDialog::save() {
  const std::string name = view.input != nullptr ? view.input->text() : std::string();
  auto saved = saveReplay(gameDataFolder, name, abilities ? abilities() : std::vector<std::string>{});
  if (!saved) {
    std::string shown = failedText;
    // Only the first placeholder is replaced; a text without one is shown as it is.
    if (const auto at = shown.find("{reason}"); at != std::string::npos)
      shown.replace(at, std::string_view("{reason}").size(), frontend::reasonText(saved.reason()));
    if (view.message != nullptr) view.message->text = shown;
    return false;
  }
  // Reached only on success. After a failure the typed name stays in the field for another try.
  close();
  return true;
}

void ReplaySaveDialog::close() {
  if (view.panel != nullptr) view.panel->visible = false;
  if (canvas != nullptr) canvas->setSelected(resultsFocus);
}

bool ReplaySaveDialog::isOpen() const { return view.panel != nullptr && view.panel->visible; }

bool ReplaySaveDialog::act(std::string_view action) {
  if (action == "SaveReplay") {
    open();
  } else if (action == "SaveReplayConfirm") {
    // The result is dropped: true from act means the action was known, not that the save worked.
    save();
  } else if (action == "SaveReplayCancel") {
    close();
  } else {
    return false;
  }
  return true;
}

}  // namespace dojo::app
