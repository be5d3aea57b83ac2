// The badges events can award, set up from the first menu scene's data and kept for the run.
#pragma once

#include <string_view>
#include <vector>

#include "content/Badge.h"

namespace dojo::content {

struct BadgeCatalog {
  std::vector<Badge> badges;

  // The first badge with that id; null when there is none.
  const Badge* find(std::string_view id) const {
    for (const Badge& badge : badges)
      if (badge.id == id) return &badge;
    return nullptr;
  }
};

}  // namespace dojo::content
