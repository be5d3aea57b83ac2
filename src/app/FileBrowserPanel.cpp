/*
 * Opens a file browser on its own object above a menu and puts the menu to sleep. Each way out
 * runs the same closing step, which destroys the browser's object and wakes the menu, before the
 * caller's callback gets the choice.
 */
#include "app/FileBrowserPanel.h"

#include <utility>

#include "app/GameServices.h"
#include "frontend/FileBrowser.h"
#include "frontend/MenuScreen.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"

namespace dojo::app {

void openFileBrowserOver(platform::Scene& scene, platform::Object& menu, GameServices& services,
                         std::vector<std::string> extensions, std::function<void(const std::string&)> chosen,
                         std::function<void(const std::string&)> folderChosen) {
  // The object's name marks an open browser, so a second call changes nothing and drops its
  // callbacks.
  if (scene.find("FileBrowser") != nullptr) return;
  frontend::MenuTheme theme;
  // Takes the menu's own colors when it has a menu screen, else the default theme.
  if (const auto* screen = menu.getComponent<frontend::MenuScreen>()) theme = screen->layout().theme;
  const platform::Rect area{0, 0, services.screenWidth, services.screenHeight};
  platform::Object& panel = scene.createObject("FileBrowser");
  auto& browser = panel.addComponent<frontend::FileBrowser>(services.input, area, services.preferences,
                                                            std::move(extensions), theme);
  browser.drawOrder = 30;
  // Holds the menu by reference, so the menu must outlive the browser.
  auto close = [&menu, &panel] {
    panel.destroy();
    menu.setActive(true);
  };
  browser.onClose = close;
  browser.subscribeFileChosen([chosen = std::move(chosen), close](const std::string& path) {
    // Closing comes first, so the callback finds the menu awake and may change it or leave the
    // scene.
    close();
    chosen(path);
  });
  // Set only when the caller wants folders.
  if (folderChosen) {
    browser.onFolderChosen = [folderChosen = std::move(folderChosen),
                              close](const std::filesystem::path& folder) {
      close();
      folderChosen(folder.string());
    };
  }
  menu.setActive(false);
}

}  // namespace dojo::app
