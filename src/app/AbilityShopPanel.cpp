/*
 * Opens the ability shop as its own scene object and puts the menu and the music panel to sleep
 * until it closes. The manager and the layout must both be at hand before the panel is created.
 * The view's onClose destroys the panel and wakes the other two.
 */
#include "app/AbilityShopPanel.h"

#include "app/AbilityAssembly.h"
#include "app/AbilitySceneData.h"
#include "app/GameServices.h"
#include "frontend/AbilityShopView.h"
#include "frontend/MenuScreen.h"
#include "platform/helpers/Log.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

void openAbilityShop(platform::Scene& scene, GameServices& services) {
  platform::Object* ui = scene.find("Interface");
  if (ui == nullptr || scene.find("AbilityShop") != nullptr) return;
  const platform::Resources& resources = platform::Resources::shared();
  combat::AbilityManager* manager = ensureAbilityManager(scene, services.preferences, resources);
  // Read here even when the manager exists, because the shop's texts and layout come from this
  // data and not from the manager.
  auto data = loadAbilitySceneData(resources);
  if (manager == nullptr || !data) {
    platform::log::error("The ability shop cannot open: " +
                         (data ? std::string("no ability manager") : data.error()));
    return;
  }
  auto* menu = ui->getComponent<frontend::MenuScreen>();
  const platform::Rect screen{0, 0, services.screenWidth, services.screenHeight};
  platform::Object& panel = scene.createObject("AbilityShop");
  auto& view = panel.addComponent<frontend::AbilityShopView>(
      services.input, screen, *manager, data->shop,
      menu != nullptr ? menu->layout().theme : frontend::MenuTheme{});
  view.drawOrder = 20;
  // The music panel sleeps too: its keys and its picture belong to the menu.
  platform::Object* music = scene.find("MusicPanel");
  // ui and music are captured as plain pointers, so both objects must live until the shop closes.
  view.onClose = [ui, music, &panel] {
    panel.destroy();
    ui->setActive(true);
    if (music != nullptr) music->setActive(true);
  };
  // Reached only once the view exists, so the early returns above leave the menu awake.
  ui->setActive(false);
  if (music != nullptr) music->setActive(false);
}

}  // namespace dojo::app
