/*
 * Builds the text key from the enumerator's name on every call and returns the looked-up text by
 * value.
 */
#include "frontend/DifficultyText.h"

#include "frontend/LocalizationManager.h"
#include "platform/helpers/EnumNames.h"

namespace dojo::frontend {

std::string difficultyText(session::Difficulty difficulty) {
  return LocalizationManager::getText("difficulty_" + std::string(platform::enumName(difficulty)));
}

}  // namespace dojo::frontend
