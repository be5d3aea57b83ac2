// The date a cached event feed was written, as the menus show it beside "offline":
// "2024-12-31 18:00" in the player's local time.
#pragma once

#include <cstdint>
#include <string>

namespace dojo::app {

std::string feedDateText(std::int64_t unixSeconds);

}  // namespace dojo::app
