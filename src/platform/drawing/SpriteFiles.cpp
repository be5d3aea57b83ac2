/*
 * Numbers each reported path in one list shared by the whole program, so a caller that remembers
 * version() can later ask since() what has changed.
 */
#include "platform/drawing/SpriteFiles.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace dojo::platform {

namespace {

// Enough for any frame's rewrites; older reports are forgotten and count as "everything".
constexpr std::size_t keptReports = 256;

struct Reports {
  std::uint64_t version = 0;
  std::deque<std::pair<std::uint64_t, std::string>> kept;  // oldest first
};

Reports& reports() {
  static Reports shared;
  return shared;
}

}  // namespace

void SpriteFiles::changed(std::string path) {
  Reports& r = reports();
  r.kept.emplace_back(++r.version, std::move(path));
  if (r.kept.size() > keptReports) r.kept.pop_front();
}

std::uint64_t SpriteFiles::version() { return reports().version; }

SpriteFiles::Changes SpriteFiles::since(std::uint64_t version) {
  const Reports& r = reports();
  Changes changes;
  if (version >= r.version) return changes;
  // A gap means reports were dropped, so no paths are listed. After 300 reports, 45 to 300 are
  // kept: since(44) can still answer exactly, since(43) sets all.
  if (r.kept.empty() || r.kept.front().first > version + 1) {
    changes.all = true;
    return changes;
  }
  for (const auto& [at, path] : r.kept) {
    if (at > version && std::find(changes.paths.begin(), changes.paths.end(), path) == changes.paths.end())
      changes.paths.push_back(path);
  }
  return changes;
}

}  // namespace dojo::platform
