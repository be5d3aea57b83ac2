// The row that tells the player what a finished event gave them: the event, their place in it and
// the badge that place earns. First place earns the event's first badge, places 2 to 10 the
// second and 11 to 100 the third; a place beyond 100 (or none) earns no row.
#pragma once

#include <optional>
#include <string>

#include "content/Badge.h"
#include "content/BadgeCatalog.h"
#include "content/TournamentInfo.h"

namespace dojo::content {

struct AwardRow {
  bool shown = false;
  std::string eventName;
  int rank = 0;
  std::string badgeId;         // the id the place earns, as the event names it
  std::optional<Badge> badge;  // that badge, when the catalogue holds it; none shows name and rank only
};

AwardRow awardRowFor(const TournamentInfo& info, int rank, const BadgeCatalog& catalog);

}  // namespace dojo::content
