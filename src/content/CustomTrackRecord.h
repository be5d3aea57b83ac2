// What the library keeps of one custom track: its tempo and loudness figures, where its
// waveform picture and music file are, and the base name of its two files in the library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dojo::content {

struct CustomTrackRecord {
  static constexpr std::string_view xmlName = "CustomTrackRecord";

  float avgMagnitude = 0;  // mean of the All-band smoothed magnitudes
  float minMagnitude = 0;
  float maxMagnitude = 0;
  float bpm = 0;                          // tempo found by the analysis
  float length = 0;                       // seconds
  std::string imagePath;                  // full path of the waveform PNG
  std::optional<std::string> sourcePath;  // the music file; left out when there is none
  std::string fileName;                   // base name of the ".xml" and ".png" in the library
  // The player's half/double tempo fix; last so older records (without it) read as 1.
  float tempoScale = 1;

  static void fields(auto& self, auto& v) {
    v("avgMagnitude", self.avgMagnitude);
    v("minMagnitude", self.minMagnitude);
    v("maxMagnitude", self.maxMagnitude);
    v("bpm", self.bpm);
    v("length", self.length);
    v("imagePath", self.imagePath);
    v("sourcePath", self.sourcePath);
    v("fileName", self.fileName);
    v("tempoScale", self.tempoScale);
  }

  bool operator==(const CustomTrackRecord&) const = default;
};

}  // namespace dojo::content
