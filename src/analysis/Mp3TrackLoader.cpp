/*
 * Supplies MP3 readers to the base loader and keeps a separate one for piecemeal reading.
 */
#include "analysis/Mp3TrackLoader.h"

#include <algorithm>

#include "platform/decoding/Mp3Reader.h"

namespace dojo::analysis {

// Defined here because destroying the unique_ptr needs the complete Mp3Reader, which the header
// only declares.
Mp3TrackLoader::Mp3TrackLoader() = default;
Mp3TrackLoader::~Mp3TrackLoader() = default;

void Mp3TrackLoader::Open(const std::string& path) {
  // Dropped first, so if the open throws, ReadSamples gives silence rather than the previous file.
  reader_.reset();
  reader_ = platform::Mp3Reader::open(path);
}

void Mp3TrackLoader::ReadSamples(std::span<float> buffer) {
  const std::int64_t got = reader_ ? reader_->read(buffer) : 0;
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), 0.0f);
}

std::unique_ptr<platform::AudioReader> Mp3TrackLoader::OpenReader(const std::string& path) {
  return platform::Mp3Reader::open(path);
}

}  // namespace dojo::analysis
