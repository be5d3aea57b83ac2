// A failure's reason in the player's language: the reason's key looked up in the Interface
// sheet with its "{name}" places filled; a reason without a key says so in general words (the
// log holds the English details).
#pragma once

#include <string>

#include "platform/helpers/Reason.h"

namespace dojo::frontend {

std::string reasonText(const platform::Reason& reason);

}  // namespace dojo::frontend
