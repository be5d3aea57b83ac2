/*
 * Runs the feed download as a sequence, polls it each update and hands its result to the run once.
 * The sequence uses download_, so it must stop before that member is destroyed.
 */
#include "app/TournamentFetch.h"

#include <utility>

#include "content/TournamentDownload.h"
#include "content/TournamentRun.h"

namespace dojo::app {

// Replaces the run's whole list. The offline date is cleared first so a server feed leaves no old
// one behind.
void takeFeed(content::TournamentRun& run, const content::TournamentFeedResult& feed) {
  run.tournaments = feed.records;
  run.offlineSince.reset();
  if (feed.source == content::TournamentFeedResult::Source::Cache) run.offlineSince = feed.cachedAt;
  run.selected.reset();
}

TournamentFetch::TournamentFetch(platform::OnlineService& service, platform::Preferences& preferences,
                                 std::filesystem::path cacheFolder, content::TournamentRun& run)
    : download_(std::make_unique<content::TournamentDownload>(service, preferences, std::move(cacheFolder))),
      run_(run) {}

// The download's sequence reads the download: it ends first.
TournamentFetch::~TournamentFetch() { stopAllSequences(); }

const content::TournamentFeedResult& TournamentFetch::result() const { return download_->result(); }

void TournamentFetch::start() { handle_ = startSequence(download_->run()); }

void TournamentFetch::update() {
  if (listed_) return;
  // A sequence that ended without a list also gets past this test, so onListed still fires.
  if (!download_->result().listDone && sequences().isRunning(handle_)) return;
  listed_ = true;
  takeFeed(run_, download_->result());
  if (onListed) onListed();
}

}  // namespace dojo::app
