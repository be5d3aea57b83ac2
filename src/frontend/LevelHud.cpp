/*
 * Copies the current level director's state into the assigned bars and texts during the late
 * update. Nothing is kept between frames, and without a director the controls stay as they were.
 */
#include "frontend/LevelHud.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "frontend/DifficultyText.h"
#include "frontend/TextTemplate.h"
#include "platform/helpers/EnumNames.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/LevelDirector.h"

namespace dojo::frontend {

namespace {

void setFill(platform::Image* image, float amount) {
  if (image != nullptr) image->fillAmount = amount;
}

void setText(platform::Text* text, std::string content) {
  // Writes just when the content differs, so a label that stays the same is not assigned again on
  // each frame.
  if (text != nullptr && text->text != content) text->text = std::move(content);
}

}  // namespace

void LevelHud::show(const session::LevelDirector& director) {
  const float length = director.songLength;
  // A length of 0 gives an empty bar instead of a division by zero; a time of 30 in a length of
  // 120 gives 0.25.
  setFill(songProgressBar, length > 0 ? std::clamp(director.songTime / length, 0.0f, 1.0f) : 0);
  setText(beatCounterText, std::to_string(director.beatCount));
  setFill(comboBar, director.multiplierProgress);
  setText(multiplierText, "x" + std::to_string(director.multiplierLevel));
  constexpr int needed = session::LevelDirector::warmUpHitsNeeded;
  // The cast makes this a float division; as integers the result would stay 0 until the needed
  // count is reached.
  setFill(warmUpBar, static_cast<float>(director.warmUpHits) / needed);
  if (warmUpText != nullptr) {
    // The count shown stops at the needed number, so extra hits do not read as more than the goal.
    setText(warmUpText,
            fillIn(fillIn(warmUpFormat, "hits", std::to_string(std::min(director.warmUpHits, needed))),
                   "needed", std::to_string(needed)));
  }
  setText(difficultyText, frontend::difficultyText(director.setup.difficulty));
}

void LevelHud::lateUpdate() {
  if (const session::LevelDirector* director = session::LevelDirector::instance()) show(*director);
}

}  // namespace dojo::frontend
