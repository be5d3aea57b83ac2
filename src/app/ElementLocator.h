// Finds an interface element on screen by name for scripted clicks: the topmost shown element
// of the active scene's canvases so named, or the menu button whose action it is.
#pragma once

#include <optional>
#include <string_view>

#include "platform/input/InputEvent.h"

namespace dojo::platform {
class SceneManager;
}

namespace dojo::app {

// The centre of the element in logical pixels; none when no shown element has the name.
std::optional<platform::Point> locateElement(const platform::SceneManager& scenes, std::string_view name);

}  // namespace dojo::app
