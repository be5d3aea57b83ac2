// The tutorial's hint panels and pieces the director shows and hides, as the scene assembly
// built them; any may be absent (nothing is shown then).
#pragma once

namespace dojo::platform {
class Image;
class UiElement;
}  // namespace dojo::platform

namespace dojo::frontend {

class TutorialDemonstration;

struct TutorialPanels {
  platform::UiElement* intro = nullptr;
  platform::UiElement* comboHint = nullptr;
  platform::UiElement* progressGroup = nullptr;
  platform::Image* progressBar = nullptr;  // its fill is the combo's way to the goal
  platform::UiElement* lesson2Strike = nullptr;
  platform::UiElement* lesson2InReach = nullptr;
  platform::UiElement* lesson3 = nullptr;
  platform::UiElement* lesson4 = nullptr;
  platform::UiElement* lesson42 = nullptr;
  platform::UiElement* lesson5 = nullptr;
  platform::UiElement* completion = nullptr;
  platform::UiElement* retry = nullptr;
  TutorialDemonstration* demonstration = nullptr;  // lesson 4's blast beat
};

}  // namespace dojo::frontend
