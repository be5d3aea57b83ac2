// Many music files brought into the library at once: each is imported (importTrack) on a pool
// of worker threads, and the owner's thread takes the finished ones in the order given and
// stores them, so the library is only ever written from one thread, one whole track at a time.
// Cancelling drops what has not started, stops what runs, and stores nothing more; what was
// stored stays. The owner polls collect() (once a frame in a menu, in a loop in a tool).
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "content/CustomTrackLibrary.h"
#include "content/CustomTrackRecord.h"
#include "content/TrackImport.h"
#include "content/WaveformStyle.h"
#include "platform/helpers/WorkerPool.h"

namespace dojo::content {

// One file's end: stored (its record as written), or why not.
struct ImportOutcome {
  std::string source;
  int exitCode = 0;  // as ImportedTrack's
  std::string error;
  std::optional<CustomTrackRecord> stored;
};

class LibraryImport {
 public:
  // `jobs` files at once; 0: one per hardware thread.
  LibraryImport(std::vector<std::string> files, WaveformStyle style, std::filesystem::path cacheFolder,
                const CustomTrackLibrary& library, std::size_t jobs = 0);
  // Cancels and waits for the files still running.
  ~LibraryImport();
  LibraryImport(const LibraryImport&) = delete;
  LibraryImport& operator=(const LibraryImport&) = delete;

  // Stores the files finished since the last call that follow, in the order given, the ones
  // before them; returns their outcomes in that order.
  std::vector<ImportOutcome> collect();
  void cancel();

  bool cancelled() const { return cancelled_; }
  // Every file taken, or cancelled with nothing running any more.
  bool finished() const;
  std::size_t total() const { return files_.size(); }
  std::size_t taken() const { return next_; }
  std::size_t stored() const { return stored_; }
  std::size_t failed() const { return failed_; }
  // Share of the files done (finished on a worker, taken or not), 0 … 1.
  float progress() const;

 private:
  std::vector<std::string> files_;
  WaveformStyle style_;
  std::filesystem::path cacheFolder_;
  const CustomTrackLibrary& library_;
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  std::vector<std::optional<ImportedTrack>> done_;  // guarded; by input index
  std::size_t doneCount_ = 0;                       // guarded
  std::size_t next_ = 0;
  std::size_t stored_ = 0;
  std::size_t failed_ = 0;
  platform::WorkerPool pool_;  // last: joined before the rest is destroyed
};

}  // namespace dojo::content
