/*
 * Builds a scripted input from KEY@FRAME texts, one tap per entry. The first entry that cannot be
 * read ends the work with a message quoting it, and the partly filled script is dropped.
 */
#include "app/ScriptedTaps.h"

#include <charconv>

#include "platform/input/KeyCode.h"

namespace dojo::app {

platform::Result<std::unique_ptr<platform::ScriptedInput>> scriptedTaps(
    const std::vector<std::string>& taps) {
  using Made = platform::Result<std::unique_ptr<platform::ScriptedInput>>;
  auto script = std::make_unique<platform::ScriptedInput>();
  for (const std::string& tap : taps) {
    const auto at = tap.rfind('@');
    if (at == std::string::npos) return Made::failure("--tap " + tap + " is not KEY@FRAME");
    const auto key = platform::keyCodeFromName(std::string_view(tap).substr(0, at));
    if (!key) return Made::failure("--tap " + tap + ": no key is named \"" + tap.substr(0, at) + "\"");
    std::uint64_t frame = 0;
    const char* first = tap.data() + at + 1;
    const char* last = tap.data() + tap.size();
    const auto [end, fault] = std::from_chars(first, last, frame);
    // The number must fill the rest of the text: "Return@12" gives frame 12, while "Return@",
    // "Return@-1" and "Return@12x" are refused.
    if (fault != std::errc{} || end != last || first == last)
      return Made::failure("--tap " + tap + ": the frame is not a whole number");
    script->tapKey(frame, *key);
  }
  return Made(std::move(script));
}

}  // namespace dojo::app
