/*
 * Compares the run summary and name entry with the previous frame's state and acts on the changes.
 * Text and focus are set once when results appear, so the player can move the focus afterwards.
 */
#include "frontend/ResultsScreen.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "session/LevelDirector.h"
#include "session/ResultsPanel.h"
#include "session/RunSummary.h"

namespace dojo::frontend {

void ResultsScreen::show(const session::LevelDirector& director) {
  const auto& run = director.runSummary();
  if (!run) {
    // Clearing both flags lets the next run's results open afresh.
    shown_ = nameEntryOpen_ = false;
    return;
  }
  const bool entryOpen = panel != nullptr && panel->isNameEntryOpen();
  if (!shown_) {
    shown_ = true;
    if (reasonText != nullptr) {
      // The end reason is used directly as an index, so its values must stay within the three
      // texts.
      reasonText->text = reasonTexts[static_cast<std::size_t>(run->endReason)];
      reasonText->color = run->victory ? victoryColor : defeatColor;
    }
    if (canvas != nullptr && entryOpen && nameInput != nullptr) {
      canvas->setSelected(nameInput);
      nameInput->beginEdit();
    } else if (canvas != nullptr) {
      canvas->setSelected(firstButton);
    }
  } else if (nameEntryOpen_ && !entryOpen && canvas != nullptr) {
    canvas->setSelected(firstButton);  // the name is stored: on to the buttons
  }
  nameEntryOpen_ = entryOpen;
}

void ResultsScreen::lateUpdate() {
  if (const session::LevelDirector* director = session::LevelDirector::instance()) show(*director);
}

}  // namespace dojo::frontend
