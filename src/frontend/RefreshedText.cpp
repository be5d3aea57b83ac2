/*
 * Copies the key's current text into the target label on each refresh; an empty key blanks the
 * label without a lookup.
 */
#include "frontend/RefreshedText.h"

#include "frontend/LocalizationManager.h"
#include "platform/ui/Text.h"

namespace dojo::frontend {

RefreshedText::RefreshedText(platform::Text& target, std::string key)
    : key(std::move(key)), target_(&target) {}

void RefreshedText::refresh() {
  target_->text = key.empty() ? std::string() : LocalizationManager::getText(key);
}

}  // namespace dojo::frontend
