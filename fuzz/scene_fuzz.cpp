// libFuzzer harness: any bytes as a scene's JSON (the first byte picks a menu scene or the
// Battle scene's arena data) must be read, or refused with a message, never crash or throw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/BattleSceneData.h"
#include "app/SceneData.h"
#include "platform/helpers/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (dojo::platform::log::setEcho(false), true);
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    const dojo::app::MenuSceneData menu = dojo::app::parseMenuSceneData(text, "fuzz.json");
    (void)menu;
  } else {
    const auto battle = dojo::app::parseBattleSceneData(text);
    if (!battle && battle.error().empty()) __builtin_trap();
  }
  return 0;
}
