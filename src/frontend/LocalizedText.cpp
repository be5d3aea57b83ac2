/*
 * Writes the looked-up text of a key into its target label, through the same apply() for enabling,
 * start and language switches.
 */
#include "frontend/LocalizedText.h"

#include "frontend/LocalizationManager.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

LocalizedText::LocalizedText(platform::Text& target, std::string key, std::string sheet)
    : key(std::move(key)), sheet(std::move(sheet)), target_(&target) {}

void LocalizedText::awake() {
  onMessage(std::string(LocalizationManager::changedLanguageMessage), [this] { apply(); });
}

void LocalizedText::apply() {
  // Skips the look-up, which could otherwise put the marker for a missing text on the label.
  if (key.empty()) {
    target_->text.clear();
    return;
  }
  target_->text =
      sheet.empty() ? LocalizationManager::getText(key) : LocalizationManager::getText(key, sheet);
}

}  // namespace dojo::frontend
