// The custom-track screen's designer values: the level sets every custom level plays, the
// waveform's look, the list's highlight, the music files it offers and its built-in default track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/CustomTracksTexts.h"
#include "content/WaveformStyle.h"
#include "platform/drawing/DrawList.h"

namespace dojo::content {

struct CustomTracksConfig {
  std::string enemySetPath = "custom_enemy";           // Practice and Normal
  std::string hardEnemySetPath = "custom_hard_enemy";  // Hard and Expert
  std::string chunkSetPath = "custom_chunk";
  WaveformStyle waveform;
  platform::Color highlight = {255, 79, 139, 255};
  // Compared exactly, so both cases are listed (".mp3", ".MP3").
  std::vector<std::string> extensions = {".mp3", ".MP3", ".wav", ".WAV", ".flac", ".FLAC", ".ogg", ".OGG"};
  // The default track: our own song at this tempo, never written to the library.
  float defaultTrackBpm = 130;
  int defaultTrackBars = 48;
  std::uint32_t defaultTrackSeed = 130;
  CustomTracksTexts texts;
};

}  // namespace dojo::content
