/*
 * Turns a finishing rank from 1 to 100 into a filled award row.
 */
#include "content/AwardRow.h"

namespace dojo::content {

AwardRow awardRowFor(const TournamentInfo& info, int rank, const BadgeCatalog& catalog) {
  AwardRow row;
  if (rank < 1 || rank > 100) return row;
  row.shown = true;
  row.eventName = info.eventName;
  row.rank = rank;
  row.badgeId = rank == 1 ? info.badgeFirst : rank <= 10 ? info.badgeSecond : info.badgeThird;
  // An empty id gets no badge, even if the catalogue holds one with an empty id.
  if (const Badge* badge = catalog.find(row.badgeId); badge != nullptr && !row.badgeId.empty())
    row.badge = *badge;
  return row;
}

}  // namespace dojo::content
