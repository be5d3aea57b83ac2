#include "platform/input/KeyCode.h"

namespace dojo::platform {
namespace {

constexpr auto orderedCodes = [] {
  constexpr auto& named = EnumNames<KeyCode>::values;
  std::array<KeyCode, named.size()> codes{};
  for (std::size_t i = 0; i < named.size(); ++i) codes[i] = named[i].first;
  return codes;
}();

constexpr bool ascending() {
  for (std::size_t i = 1; i < orderedCodes.size(); ++i) {
    if (static_cast<int>(orderedCodes[i - 1]) >= static_cast<int>(orderedCodes[i])) return false;
  }
  return static_cast<int>(orderedCodes.back()) < keyCodeLimit;
}
// Rebinding walks this list and lets the last key pressed in a frame win, so the order matters.
static_assert(ascending(), "key names must be listed by ascending code, below keyCodeLimit");

}  // namespace

std::span<const KeyCode> allKeyCodes() { return orderedCodes; }

std::string_view keyCodeName(KeyCode key) { return enumName(key); }

std::optional<KeyCode> keyCodeFromName(std::string_view name) { return enumFromName<KeyCode>(name); }

}  // namespace dojo::platform
