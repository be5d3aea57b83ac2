// The player's custom tracks on disk: the folder "custom_tracks" under the game's data folder,
// holding per track a record `fileName` + ".xml" and its waveform `fileName` + ".png".
// Writes are atomic; reading never changes or deletes what is stored. Main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "content/CustomTrackListing.h"
#include "content/CustomTrackRecord.h"
#include "platform/drawing/PixelTexture.h"
#include "platform/helpers/Result.h"

namespace dojo::content {

class CustomTrackLibrary {
 public:
  static constexpr std::string_view folderName = "custom_tracks";
  static constexpr std::size_t maxNameCodePoints = 40;
  // A record is a few hundred bytes; anything far larger is not one of ours.
  static constexpr std::uint64_t recordMaxBytes = std::uint64_t{1} << 20;

  explicit CustomTrackLibrary(const std::filesystem::path& gameDataFolder);

  const std::filesystem::path& folder() const { return folder_; }

  // A title as shown and played: its first 40 characters (code points; a broken UTF-8
  // sequence counts as one character per byte and is never split further).
  static std::string shownName(std::string_view title);
  // The base file name for a title: the shown name with every space made "_" and anything a
  // file name cannot hold made safe; other characters stay as they are.
  static std::string fileNameFor(std::string_view title);

  // Stores the record and its waveform under the title's file name, creating the folder.
  // When that name holds a track made from another music file, the record gets a free name
  // ("-2", "-3", ...) instead; a track made from the same file is replaced. Fills in
  // `fileName` and `imagePath` and returns the stored record. The picture is written first,
  // so a failed write leaves no record naming a picture that is not there. `replacing` names
  // a record file (without ".xml") whose name the track takes over, whatever its source.
  platform::Result<CustomTrackRecord> saveCustomTrack(std::string_view title, CustomTrackRecord record,
                                                      const platform::PixelTexture& waveform,
                                                      std::string_view replacing = {}) const;
  // Writes an already stored record again under its `fileName` (its picture stays).
  platform::Status updateRecord(const CustomTrackRecord& record) const;

  // Every readable record of the folder, sorted by file name without extension (bytewise) (none when the
  // folder is missing). A record that cannot be read or holds impossible values is logged as "CUSTOM TRACK
  // READ FAILD: <why>\nFILE: <path>" and counted in `skipped`.
  CustomTrackListing loadAllCustomTracks() const;

  // Deletes the record file `recordStem` + ".xml" and `recordStem` + ".png" beside it: the
  // files named after the record file, whatever the record's `fileName` says.
  platform::Status removeCustomTrack(std::string_view recordStem) const;

  // Reads and checks one record file.
  static platform::Result<CustomTrackRecord> readRecord(const std::filesystem::path& file);

 private:
  std::filesystem::path folder_;
};

}  // namespace dojo::content
