// A difficulty as the player reads it, in the current language (key "difficulty_" + its name).
#pragma once

#include <string>

#include "session/Difficulty.h"

namespace dojo::frontend {

std::string difficultyText(session::Difficulty difficulty);

}  // namespace dojo::frontend
