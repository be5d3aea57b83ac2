/*
 * Builds the event banner's widgets once, inside a single menu button, and then copies the
 * tournament loader's banner into them at every update. addTournamentLoader comes first: it puts
 * the loader into the scene and gives the run its badges. addTournamentBanner then attaches the
 * view to the loader's own object. The loader holds the state, while the view keeps pointers to
 * widgets that live in the menu's canvas and writes to them.
 */
#include "app/TournamentBannerView.h"

#include "app/FeedDate.h"

#include <ctime>

#include "app/GameServices.h"
#include "app/TournamentBannerData.h"
#include "content/TournamentLoader.h"
#include "content/TournamentRun.h"
#include "frontend/BadgePicture.h"
#include "frontend/LocalizationManager.h"
#include "frontend/MenuButton.h"
#include "frontend/MenuScreen.h"
#include "platform/objects/Object.h"
#include "platform/objects/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dojo::app {

namespace {

using frontend::LocalizationManager;
using platform::Rect;

platform::Text& addText(platform::UiElement& parent, Rect rect, float size, platform::Color color) {
  auto& text = parent.add<platform::Text>(rect);
  text.size = size;
  text.color = color;
  return text;
}

}  // namespace

// Places the children from top to bottom, with y as the running position inside the button. With
// the default sizes the badge sits 36 down, texts start at x 108 and are 260 wide, and the
// heading, name, countdown frame and offline line start at 12, 34.8, 76.6 and 115.6, so the last
// one ends at 135.1 of the 156 available.
TournamentBannerView::TournamentBannerView(content::TournamentLoader& loader, frontend::MenuScreen& menu,
                                           const TournamentBannerData& data)
    : loader_(loader), headingKey_(data.headingText), offlineKey_(data.offlineText) {
  const Rect rect{data.x, data.y, data.width, data.height};
  // The button's own label stays empty because the texts are separate children.
  button_ = &menu.canvas().root().add<frontend::MenuButton>(rect, menu.layout().theme, std::string(), 1.0f);
  button_->name = "TournamentBanner";
  // The button belongs to the menu and keeps a reference to the loader, so the loader has to live
  // as long as the button can be used.
  button_->onClick = [&loader] { loader.openTournaments(); };
  const float pad = 12;
  badge_ = &button_->add<frontend::BadgePicture>(
      Rect{pad, (data.height - data.badgeSize) / 2, data.badgeSize, data.badgeSize});
  const float textX = pad * 2 + data.badgeSize, textW = data.width - textX - pad;
  float y = pad;
  heading_ =
      &addText(*button_, Rect{textX, y, textW, data.headingSize * 1.3f}, data.headingSize, data.heading);
  y += data.headingSize * 1.3f + 2;
  name_ = &addText(*button_, Rect{textX, y, textW, data.nameSize * 1.3f}, data.nameSize, data.name);
  y += data.nameSize * 1.3f + 8;
  countdownFrame_ = &button_->add<platform::Image>(Rect{textX, y, textW, data.countdownSize * 1.5f});
  countdownFrame_->color = data.countdownFrame;
  countdown_ = &addText(
      *button_, Rect{textX + 8, y + data.countdownSize * 0.15f, textW - 16, data.countdownSize * 1.3f},
      data.countdownSize, data.countdown);
  y += data.countdownSize * 1.5f + 6;
  offline_ =
      &addText(*button_, Rect{textX, y, textW, data.offlineSize * 1.3f}, data.offlineSize, data.offline);
  // Fills or hides the banner at once, so it does not wait for the first update.
  sync();
}

void TournamentBannerView::update() { sync(); }

void TournamentBannerView::sync() {
  const content::TournamentBanner& banner = loader_.banner;
  button_->visible = banner.shown;
  // While hidden, the widgets keep their old contents; the next sync with a shown banner
  // overwrites them.
  if (!banner.shown) return;
  heading_->text = LocalizationManager::getText(headingKey_);
  name_->text = banner.eventName;
  badge_->picture = banner.badgePicture;
  countdownFrame_->visible = banner.countdownFramed;
  countdown_->text = banner.countdown;
  offline_->visible = banner.offlineSince.has_value();
  if (banner.offlineSince)
    offline_->text =
        LocalizationManager::formatText(offlineKey_, {{"date", feedDateText(*banner.offlineSince)}});
}

content::TournamentLoader* addTournamentLoader(platform::Scene& scene, GameServices& services,
                                               const TournamentBannerData& data) {
  // Without both an event service and a run there is no loader. The caller must test for null
  // before addTournamentBanner, which takes a reference.
  if (services.online == nullptr || services.tournaments == nullptr) return nullptr;
  content::TournamentRun& run = *services.tournaments;
  // Badges already in the run are kept when the menu starts again.
  if (run.badges.badges.empty()) run.badges.badges = data.badges;
  auto& loader = scene.createObject("TournamentLoader")
                     .addComponent<content::TournamentLoader>(run, *services.online, services.preferences,
                                                              services.folders.gameData / "tournaments");
  loader.localize = [](std::string_view key) { return LocalizationManager::getText(key); };
  return &loader;
}

void addTournamentBanner(content::TournamentLoader& loader, frontend::MenuScreen& menu,
                         const TournamentBannerData& data) {
  if (!data.shown) return;
  loader.object().addComponent<TournamentBannerView>(loader, menu, data);
}

}  // namespace dojo::app
