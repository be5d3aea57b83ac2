// The command line's --tap KEY@FRAME list as headless input: each key pressed on its frame and
// released on the next, for screenshots of screens that are reached by keys.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/helpers/Result.h"
#include "platform/input/ScriptedInput.h"

namespace dojo::app {

// Key names as the key bindings store them ("Return", "RightArrow", "Escape"); frames from 0.
platform::Result<std::unique_ptr<platform::ScriptedInput>> scriptedTaps(const std::vector<std::string>& taps);

}  // namespace dojo::app
