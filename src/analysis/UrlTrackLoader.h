// Loads a song given as a path or a file:// URL; only local files are ever opened, and nothing
// is handed to a shell. Its owner keeps it across scene changes. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "analysis/AudioFileTrackLoader.h"
#include "analysis/TrackLoader.h"
#include "platform/helpers/Event.h"

namespace dojo::analysis {

class UrlTrackLoader {
 public:
  // Loads "file://" + the song path; a missing file logs "Unable to locate song." and raises nothing.
  void LoadSong(const std::string& songPath);
  // Loads a file:// URL (host empty or "localhost", percent escapes decoded). Completes within the
  // call: onClipLoaded on success, otherwise an error line and onLoadFailed with the reason.
  void LoadUrl(const std::string& url);

  const ClipPtr& clip() const { return clip_; }

  platform::Event<const ClipPtr&> onClipLoaded;
  platform::Event<const std::string&> onLoadFailed;

  // The file:// URL of a path, every byte outside the unreserved set and '/' percent-encoded.
  static std::string FileUrl(const std::string& path);
  // The local path a file:// URL names, or none with the reason in `reason`.
  static std::optional<std::string> PathOfUrl(const std::string& url, std::string& reason);

 private:
  void fail(const std::string& message);

  AudioFileTrackLoader loader_;
  ClipPtr clip_;
};

}  // namespace dojo::analysis
