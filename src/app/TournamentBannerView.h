// The main menu's event banner: a control in the menu's column of focusable controls (pointer,
// keyboard and gamepad like the buttons) showing what the tournament loader's banner holds: the
// event's name, its first badge's picture, the countdown in its frame and, for events from the
// cached feed, "offline · as of <date>". Using it opens the tournament screen. Main thread.
#pragma once

#include <string>

#include "platform/objects/Component.h"

namespace dojo::platform {
class Image;
class Scene;
class Text;
}  // namespace dojo::platform

namespace dojo::content {
class TournamentLoader;
}

namespace dojo::frontend {
class BadgePicture;
class MenuButton;
class MenuScreen;
}  // namespace dojo::frontend

namespace dojo::app {

struct GameServices;
struct TournamentBannerData;

class TournamentBannerView : public platform::Component {
 public:
  TournamentBannerView(content::TournamentLoader& loader, frontend::MenuScreen& menu,
                       const TournamentBannerData& data);

  frontend::MenuButton& button() { return *button_; }

 protected:
  void update() override;

 private:
  void sync();

  content::TournamentLoader& loader_;
  frontend::MenuButton* button_ = nullptr;
  frontend::BadgePicture* badge_ = nullptr;
  platform::Text* heading_ = nullptr;
  platform::Text* name_ = nullptr;
  platform::Image* countdownFrame_ = nullptr;
  platform::Text* countdown_ = nullptr;
  platform::Text* offline_ = nullptr;
  std::string headingKey_;
  std::string offlineKey_;
};

// The run's tournament loader on the main menu (null when the run has no event service), made
// before the menu so its buttons can reach it; the run's badges are taken from the data on the
// first menu start only.
content::TournamentLoader* addTournamentLoader(platform::Scene& scene, GameServices& services,
                                               const TournamentBannerData& data);
// The banner over the menu, when the data has one.
void addTournamentBanner(content::TournamentLoader& loader, frontend::MenuScreen& menu,
                         const TournamentBannerData& data);

}  // namespace dojo::app
