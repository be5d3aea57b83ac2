// The award row shows the event, the place and the badge with its experience, only the event and
// the place for a badge the catalogue lacks, and nothing beyond place 100.
#include "app/AwardRowView.h"

#include <gtest/gtest.h>

#include "frontend/BadgePicture.h"
#include "frontend/LocalizationManager.h"
#include "platform/ui/Text.h"

namespace dojo::app {
namespace {

using frontend::LocalizationManager;

TEST(AwardRowView, ShowsThePlaceAndTheBadgeItEarns) {
  content::BadgeCatalog catalog;
  catalog.badges = {{"gold", "Badges/gold", 1500}, {"silver", "Badges/silver", 750}};
  content::TournamentInfo info;
  info.eventName = "Autumn Cup";
  info.badgeFirst = "gold";
  info.badgeSecond = "silver";
  info.badgeThird = "tin";  // no such badge
  struct Case {
    int rank;
    bool shown;
    const char* picture;  // null: no badge shown
    int exp;
  };
  const Case cases[] = {{1, true, "Badges/gold", 1500},
                        {7, true, "Badges/silver", 750},
                        {50, true, nullptr, 0},
                        {101, false, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    AwardRowView view({0, 0, 600, 40}, 18, {255, 255, 255, 255});
    view.show(content::awardRowFor(info, c.rank, catalog));
    EXPECT_EQ(view.visible, c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(view.nameText().text, "Autumn Cup");
    EXPECT_EQ(view.rankText().text,
              LocalizationManager::formatText("tournament_award_rank", {{"rank", std::to_string(c.rank)}}));
    EXPECT_EQ(view.badge().visible, c.picture != nullptr);
    EXPECT_EQ(view.expText().visible, c.picture != nullptr);
    if (c.picture == nullptr) continue;
    EXPECT_EQ(view.badge().picture, c.picture);
    EXPECT_TRUE(frontend::BadgePicture::draws(view.badge().picture));
    EXPECT_EQ(view.expText().text,
              LocalizationManager::formatText("tournament_award_exp", {{"exp", std::to_string(c.exp)}}));
  }
  EXPECT_FALSE(frontend::BadgePicture::draws("Badges/tin"));
}

}  // namespace
}  // namespace dojo::app
