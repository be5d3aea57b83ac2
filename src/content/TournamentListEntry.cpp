/*
 * Builds one row of the event list and keeps its countdown. setUp fills the fixed parts and runs
 * the first tick, so a new row already has its countdown text; each later tick starts from the
 * seconds the previous one left.
 */
#include "content/TournamentListEntry.h"

#include "content/EventTime.h"
#include "platform/helpers/Random.h"
#include "platform/helpers/TextFill.h"

namespace dojo::content {

namespace {

using platform::replaceAll;

}  // namespace

std::string rankWindowText(const TournamentInfo& info, const TournamentTexts& texts) {
  // The pattern without an upper limit is picked for a maxRank of 0 or less, so that number is not
  // presented as a limit.
  std::string text = info.maxRank > 0 ? texts.rankWindow : texts.rankFrom;
  replaceAll(text, "{min}", std::to_string(info.minRank));
  replaceAll(text, "{max}", std::to_string(info.maxRank));
  return text;
}

TournamentListEntry TournamentListEntry::setUp(std::size_t index, const TournamentInfo& info,
                                               const std::vector<std::string>& pictures,
                                               std::optional<std::int64_t> secondsLeft,
                                               const TournamentTexts& texts, platform::Random& random) {
  TournamentListEntry entry;
  entry.index = index;
  entry.name = info.eventName;
  entry.firstImage = info.listImage;
  // With no pictures there is nothing to draw from, and secondImage stays empty.
  if (!pictures.empty())
    entry.secondImage =
        pictures[static_cast<std::size_t>(random.rangeExclusive(0, static_cast<int>(pictures.size())))];
  entry.rankText = rankWindowText(info, texts);
  // Must be set before tick, which reads it; an unreadable end becomes 0 seconds.
  entry.remaining = secondsLeft.value_or(0);
  entry.tick(texts.entryOver);
  return entry;
}

void TournamentListEntry::tick(const std::string& overText) {
  const CountdownTick next = countdownTick(remaining, overText);
  countdownText = next.text;
  remaining = next.remaining;
  over = next.over;
}

}  // namespace dojo::content
