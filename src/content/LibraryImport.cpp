/*
 * Analyses music files on a worker pool and stores the results in the library from the thread that
 * calls collect. Each worker puts its track in the slot of its file under the mutex; collect
 * empties the slots in file order, so it must be called again until finished is true.
 */
#include "content/LibraryImport.h"

#include <algorithm>
#include <utility>

namespace dojo::content {

// jobs is capped at the file count, at least 1: 8 jobs for 3 files make 3. 0 goes through to the
// pool as it is.
LibraryImport::LibraryImport(std::vector<std::string> files, WaveformStyle style,
                             std::filesystem::path cacheFolder, const CustomTrackLibrary& library,
                             std::size_t jobs)
    : files_(std::move(files)),
      style_(style),
      cacheFolder_(std::move(cacheFolder)),
      library_(library),
      done_(files_.size()),
      pool_(jobs == 0 ? 0 : std::min(jobs, std::max<std::size_t>(files_.size(), 1))) {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    pool_.submit([this, i] {
      ImportedTrack track = importTrack(files_[i], style_, cacheFolder_, cancelled_);
      const std::lock_guard lock(mutex_);
      done_[i] = std::move(track);
      ++doneCount_;
    });
  }
}

LibraryImport::~LibraryImport() {
  cancel();
  // The tasks use this object's members, so none may outlive it.
  pool_.waitAll();
}

void LibraryImport::cancel() {
  if (cancelled_.exchange(true)) return;
  pool_.cancelPending();
}

bool LibraryImport::finished() const {
  // Done means collected, not just analysed.
  if (next_ == files_.size()) return true;
  return cancelled_ && pool_.pending() == 0;
}

float LibraryImport::progress() const {
  if (files_.empty()) return 1;
  const std::lock_guard lock(mutex_);
  return static_cast<float>(doneCount_) / static_cast<float>(files_.size());
}

std::vector<ImportOutcome> LibraryImport::collect() {
  std::vector<ImportOutcome> outcomes;
  while (next_ < files_.size() && !cancelled_) {
    std::optional<ImportedTrack> track;
    {
      const std::lock_guard lock(mutex_);
      // A slow file holds back the finished ones after it; they wait for a later call.
      if (!done_[next_]) break;
      track = std::move(done_[next_]);
      done_[next_].reset();
    }
    ++next_;
    ImportOutcome outcome{track->source, track->exitCode, track->error, std::nullopt};
    if (track->exitCode == 0) {
      platform::Result<CustomTrackRecord> saved =
          library_.saveCustomTrack(track->title, track->record, track->waveform);
      if (saved) {
        outcome.stored = std::move(*saved);
      } else {
        outcome.exitCode = 1;
        outcome.error = track->source + ": not stored: " + saved.error();
      }
    }
    ++(outcome.stored ? stored_ : failed_);
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}

}  // namespace dojo::content
