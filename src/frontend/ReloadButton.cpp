/*
 * Watches for F5 every update and, when keyDown reports it, loads the active scene again by its
 * own name.
 */
#include "frontend/ReloadButton.h"

#include <string>

#include "platform/input/Input.h"
#include "platform/objects/Engine.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneManager.h"

namespace dojo::frontend {

void ReloadButton::update() {
  if (!input_.keyDown(resetObject)) return;
  platform::SceneManager& scenes = engine().scenes();
  scenes.loadScene(std::string(scenes.activeScene().name()));
}

}  // namespace dojo::frontend
