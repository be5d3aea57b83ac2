// Text from a file made safe to print on a terminal: control characters (C0, DEL, C1) and
// bytes that are no UTF-8 are written as escapes, so a file cannot move the cursor, recolour
// or retitle the terminal, or split one report line into several. Pure; any thread.
// The same reading of UTF-8 repairs texts read from data files for display.
#pragma once

#include <string>
#include <string_view>

namespace dojo::platform {

// C0 controls (tab and line breaks too), DEL and stray bytes as "\xNN", C1 controls as
// "\u00NN"; every other UTF-8 character as it is.
std::string terminalSafe(std::string_view text);
// The text with every byte that starts no well-formed UTF-8 sequence replaced by U+FFFD, so a
// damaged file still shows as text; well-formed text comes back unchanged.
std::string replaceInvalidUtf8(std::string_view text);

}  // namespace dojo::platform
