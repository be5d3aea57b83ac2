// The file browser opened over a menu scene: the menu sleeps meanwhile, so that one panel takes
// the keys, and wakes again when a file is chosen or the browser closed.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dojo::platform {
class Object;
class Scene;
}  // namespace dojo::platform

namespace dojo::app {

struct GameServices;

// `menu` is the object the browser stands over; `chosen` gets the full path of a picked file, and
// `folderChosen` (when given: the browser then offers it) the folder shown. Nothing happens while
// a browser is already open on the scene.
void openFileBrowserOver(platform::Scene& scene, platform::Object& menu, GameServices& services,
                         std::vector<std::string> extensions, std::function<void(const std::string&)> chosen,
                         std::function<void(const std::string&)> folderChosen = {});

}  // namespace dojo::app
