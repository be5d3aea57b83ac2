/*
 * Looks up the reason's key, or "reason_unknown" when it is empty, then fills in the fields one
 * after another.
 */
#include "frontend/ReasonText.h"

#include "frontend/LocalizationManager.h"
#include "frontend/TextTemplate.h"

namespace dojo::frontend {

std::string reasonText(const platform::Reason& reason) {
  std::string text = LocalizationManager::getText(reason.key.empty() ? "reason_unknown" : reason.key);
  for (const auto& [name, value] : reason.fields) text = fillIn(std::move(text), name, value);
  return text;
}

}  // namespace dojo::frontend
