// The event server the player chose on the command line (--events-url), stored as
// "tournamentServer" for this and later starts: an http or https address without a user, kept
// with its closing "/"; an empty one clears it (no events). Another address stores nothing.
#pragma once

#include <string>

namespace dojo::platform {
class Preferences;
}

namespace dojo::app {

inline constexpr const char* kEventServerKey = "tournamentServer";

// False (logged, nothing stored) for an address that is not one.
bool storeEventServer(const std::string& url, platform::Preferences& preferences);

}  // namespace dojo::app
