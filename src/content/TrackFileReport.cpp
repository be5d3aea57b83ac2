#include "content/TrackFileReport.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "analysis/AudioFileTrackLoader.h"
#include "platform/audio/AudioClip.h"

namespace dojo::content {

TrackFileReport TrackFileReport::of(const std::string& path) {
  TrackFileReport report;
  std::error_code failed;
  const auto status = std::filesystem::status(path, failed);
  if (failed || !std::filesystem::exists(status)) {
    report.error = path + ": there is no such file";
    return report;
  }
  if (!std::filesystem::is_regular_file(status)) {
    report.error = path + ": not a regular file";
    return report;
  }
  try {
    analysis::AudioFileTrackLoader loader;
    const std::shared_ptr<platform::AudioClip> clip = loader.Load(path);
    if (!clip || clip->frames <= 0) {
      report.error = path + ": it holds no sound";
      return report;
    }
    report.loaded = true;
    report.seconds = clip->lengthSeconds();
    report.sampleRate = loader.fileFormat().sampleRate;
    report.channels = loader.fileFormat().channels;
  } catch (const std::exception& e) {
    report.error = e.what();
  }
  return report;
}

std::string TrackFileReport::lengthText() const {
  const auto whole = static_cast<long long>(std::floor(seconds));
  const long long s = whole % 60;
  return std::to_string(whole / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

}  // namespace dojo::content
