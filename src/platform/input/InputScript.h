// A text file of scripted input for headless runs, one step a line: "FRAME VERB ARG", where
// VERB is key|down|up KEYNAME, pad|pad-down|pad-up BUTTON, pad-connect NAME (the rest of the line),
// pad-remove, click X Y (logical pixels), click @NAME (the centre of the element so named), text "…". Blank
// lines and lines starting with "#" are skipped. key and pad press on FRAME and release on the next one.
#pragma once

#include <string_view>

#include "platform/helpers/Result.h"

namespace dojo::platform {

class ScriptedInput;

// Every line is checked before any is added: on the first bad one nothing is added and the
// error names its line number and why.
Status loadInputScript(std::string_view text, ScriptedInput& into);

}  // namespace dojo::platform
