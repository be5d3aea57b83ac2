/*
 * Checks the path's type first, then decodes the whole file and copies its figures into the
 * report. Each failure ends in a report with an error text, not in an exception from the loader.
 */
#include "content/TrackFileReport.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "analysis/AudioFileTrackLoader.h"
#include "platform/audio/AudioClip.h"
#include "platform/decoding/AudioFileError.h"
#include "platform/storage/FileReason.h"

namespace dojo::content {

TrackFileReport TrackFileReport::of(const std::string& path) {
  TrackFileReport report;
  std::error_code failed;
  // Follows symbolic links, so a link to a regular file is accepted. Both checks below use this
  // one result.
  const auto status = std::filesystem::status(path, failed);
  if (failed || !std::filesystem::exists(status)) {
    report.error = path + ": there is no such file";
    report.reason = platform::fileReason("reason_file_missing", path);
    return report;
  }
  if (!std::filesystem::is_regular_file(status)) {
    report.error = path + ": not a regular file";
    report.reason = platform::fileReason("reason_not_a_file", path);
    return report;
  }
  try {
    analysis::AudioFileTrackLoader loader;
    const std::shared_ptr<platform::AudioClip> clip = loader.Load(path);
    if (!clip || clip->frames <= 0) {
      report.error = path + ": it holds no sound";
      report.reason = platform::fileReason("reason_no_sound", path);
      return report;
    }
    report.loaded = true;
    report.seconds = clip->lengthSeconds();
    report.sampleRate = loader.fileFormat().sampleRate;
    report.channels = loader.fileFormat().channels;
  } catch (const platform::AudioFileError& e) {
    // This error type carries a reason for the player's language; the general handler below has
    // only the message, so reason stays empty there.
    report.error = e.what();
    report.reason = e.reason();
  } catch (const std::exception& e) {
    report.error = e.what();
  }
  return report;
}

// Part seconds are dropped and minutes are not split into hours: 125.9 gives "2:05" and 3725 gives
// "62:05".
std::string TrackFileReport::lengthText() const {
  const auto whole = static_cast<long long>(std::floor(seconds));
  const long long s = whole % 60;
  return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace dojo::content
