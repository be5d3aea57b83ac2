/*
 * Stores custom tracks in one folder as pairs of files, an XML record and a PNG waveform with the
 * same stem. Loading reads and checks the records and skips those that fail; saving settles on a
 * stem, then writes the picture and after it the record. Listing looks for XML files only, so the
 * record decides whether a track exists, which is why it is written last and deleted first. Stems
 * given by callers are checked to be plain names before a path is built from them.
 */
#include "content/CustomTrackLibrary.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <utility>

#include "platform/helpers/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileSystem.h"
#include "platform/xml/Xml.h"

namespace dojo::content {

namespace {

namespace fs = std::filesystem;
using platform::Error;
using platform::Result;
using platform::Status;

// Bytes of the UTF-8 sequence starting at text[i]; 1 for a byte that starts no whole sequence.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 1;
  // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 lie past the last code
  // point, so they count as single bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // Returning 1 and not 0 for a cut or broken sequence keeps the loop in shownName moving.
  if (i + length > text.size()) return 1;
  for (std::size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::optional<std::string> checkValues(const CustomTrackRecord& record) {
  const std::pair<const char*, float> figures[] = {
      {"avgMagnitude", record.avgMagnitude},
      {"minMagnitude", record.minMagnitude},
      {"maxMagnitude", record.maxMagnitude},
      {"bpm", record.bpm},
      {"length", record.length},
      {"tempoScale", record.tempoScale},
  };
  // Goes before the range checks because NaN < 0 is false, so a NaN would pass those for bpm and
  // length.
  for (const auto& [name, value] : figures) {
    if (!std::isfinite(value)) return std::string(name) + " is not a finite number";
  }
  if (record.bpm < 0) return "bpm is negative";
  if (record.length < 0) return "length is negative";
  if (!(record.tempoScale > 0)) return "tempoScale is not positive";
  if (record.fileName.empty() || !platform::FileSystem::isSafeFileName(record.fileName)) {
    return "fileName '" + record.fileName + "' is not a plain file name";
  }
  if (record.sourcePath) {
    // A missing source is kept (listed as missing); a device or folder was never a track.
    std::error_code ec;
    const fs::file_status status = fs::status(*record.sourcePath, ec);
    if (!ec && fs::exists(status) && !fs::is_regular_file(status)) {
      return "sourcePath '" + *record.sourcePath + "' is not a regular file";
    }
  }
  return std::nullopt;
}

bool sourceMissing(const CustomTrackRecord& record) {
  if (!record.sourcePath || record.sourcePath->empty()) return true;
  return !platform::FileSystem::isFile(*record.sourcePath) || access(record.sourcePath->c_str(), R_OK) != 0;
}

// Whether `stem` is `base` or `base` + "-N", the names saveCustomTrack gives one title.
bool isNameOf(const std::string& stem, const std::string& base) {
  if (stem == base) return true;
  // The size test makes sure that a dash and at least one more character follow the base: for the
  // base song, song-2 matches while song- and song-2b do not.
  if (stem.size() < base.size() + 2 || stem.compare(0, base.size(), base) != 0 || stem[base.size()] != '-') {
    return false;
  }
  return std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(base.size()) + 1, stem.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

CustomTrackLibrary::CustomTrackLibrary(const fs::path& gameDataFolder)
    : folder_(gameDataFolder / folderName) {}

// Counts code points and not bytes, so a multi-byte character is not cut in half.
std::string CustomTrackLibrary::shownName(std::string_view title) {
  std::size_t end = 0;
  for (std::size_t codePoints = 0; end < title.size() && codePoints < maxNameCodePoints; ++codePoints) {
    end += sequenceLength(title, end);
  }
  return std::string(title.substr(0, end));
}

std::string CustomTrackLibrary::fileNameFor(std::string_view title) {
  std::string name = shownName(title);
  std::replace(name.begin(), name.end(), ' ', '_');
  return platform::FileSystem::safeFileName(name);
}

Result<CustomTrackRecord> CustomTrackLibrary::readRecord(const fs::path& file) {
  Result<std::string> text = platform::AtomicFile::readText(file, recordMaxBytes);
  if (!text) return Error{text.error()};
  platform::XmlResult<CustomTrackRecord> record = platform::fromXml<CustomTrackRecord>(*text);
  if (!record) return Error{record.error()};
  if (auto fault = checkValues(*record)) return Error{*fault};
  return std::move(*record);
}

CustomTrackListing CustomTrackLibrary::loadAllCustomTracks() const {
  CustomTrackListing listing;
  // A folder that does not exist yet is an empty library, not an error.
  if (!platform::FileSystem::isDirectory(folder_)) return listing;
  Result<std::vector<fs::path>> files = platform::FileSystem::listFiles(folder_, "*.xml");
  if (!files) {
    platform::log::error("CUSTOM TRACK READ FAILD: " + files.error() + "\nFILE: " + folder_.string());
    return listing;
  }
  // Compared as text, so song-10 comes before song-2. The order also decides which match
  // saveCustomTrack finds first.
  std::sort(files->begin(), files->end(),
            [](const fs::path& a, const fs::path& b) { return a.stem() < b.stem(); });
  for (const fs::path& file : *files) {
    Result<CustomTrackRecord> record = readRecord(file);
    if (!record) {
      platform::log::error("CUSTOM TRACK READ FAILD: " + record.error() + "\nFILE: " + file.string());
      ++listing.skipped;
      continue;
    }
    // Worked out before the record is moved into the list, since it reads sourcePath.
    const bool missing = sourceMissing(*record);
    listing.tracks.push_back({std::move(*record), file, missing});
  }
  return listing;
}

// A given replacing stem is used as it is. Otherwise an entry that has both a name of this title
// and the same source lends its stem, and failing that a free one is taken. Files already under
// the chosen stem are written over. The returned record has fileName and imagePath filled in.
Result<CustomTrackRecord> CustomTrackLibrary::saveCustomTrack(std::string_view title,
                                                              CustomTrackRecord record,
                                                              const platform::PixelTexture& waveform,
                                                              std::string_view replacing) const {
  if (Status made = platform::FileSystem::createFolders(folder_); !made) return made.failed();
  const std::string base = fileNameFor(title);
  // The same music file saved again under this title keeps its name; another one gets a free one.
  std::string stem(replacing);
  if (!stem.empty() && !platform::FileSystem::isSafeFileName(stem))
    return Error{"'" + stem + "' is not a track of the library"};
  if (stem.empty()) {
    for (const CustomTrackEntry& entry : loadAllCustomTracks().tracks) {
      const std::string entryStem = entry.recordFile.stem().string();
      if (isNameOf(entryStem, base) && entry.record.sourcePath == record.sourcePath) {
        stem = entryStem;
        break;
      }
    }
  }
  // Only the stem of the free path is kept, because the PNG takes the same one.
  if (stem.empty()) stem = platform::FileSystem::unusedPath(folder_ / base, ".xml").stem().string();

  record.fileName = stem;
  record.imagePath = (folder_ / (stem + ".png")).string();
  // Encoded before any file is written, so a failure here leaves an existing track as it was.
  const std::vector<std::uint8_t> png = waveform.encodePng();
  if (png.empty()) return Error{"the waveform of '" + stem + "' could not be encoded as PNG"};
  if (Status written = platform::AtomicFile::writeBytes(record.imagePath, png); !written) {
    return written.failed();
  }
  if (Status written = platform::AtomicFile::writeText(folder_ / (stem + ".xml"), platform::toXml(record));
      !written) {
    return written.failed();
  }
  return record;
}

// Rewrites only the XML under the record's own fileName. The values are not checked here, but
// loading skips a record that fails checkValues, so the caller must keep them valid.
Status CustomTrackLibrary::updateRecord(const CustomTrackRecord& record) const {
  if (record.fileName.empty() || !platform::FileSystem::isSafeFileName(record.fileName)) {
    return Error{"'" + record.fileName + "' is not a track of the library"};
  }
  return platform::AtomicFile::writeText(folder_ / (record.fileName + ".xml"), platform::toXml(record));
}

Status CustomTrackLibrary::removeCustomTrack(std::string_view recordStem) const {
  const std::string stem(recordStem);
  if (stem.empty() || !platform::FileSystem::isSafeFileName(stem)) {
    return Error{"'" + stem + "' is not a track of the library"};
  }
  // If this fails the picture is kept, so a track that is still listed does not lose it. The music
  // file at sourcePath is not touched.
  if (Status gone = platform::FileSystem::deleteFile(folder_ / (stem + ".xml")); !gone) return gone;
  return platform::FileSystem::deleteFile(folder_ / (stem + ".png"));
}

}  // namespace dojo::content
