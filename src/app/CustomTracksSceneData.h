// Designer values of the "Your Music" scene (data/scenes/CustomTracksMenu.json): the menu's look,
// and, read strictly, the screen's sets, waveform, default track, words (Interface keys, read in
// the player's language), the places of its texts, preview and controls, the metronome and the
// track list.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/SceneData.h"
#include "content/CustomTracksConfig.h"
#include "frontend/MenuScreenLayout.h"
#include "platform/drawing/DrawList.h"
#include "platform/helpers/Result.h"

namespace dojo::app {

struct SceneControl {
  std::string label;
  std::string action;
  platform::Rect rect;
};

struct CustomTrackListLayout {
  platform::Rect rect;
  std::string title;
  std::string empty;        // shown when the library holds no track
  std::string missingMark;  // after the name (and a gap) of an entry whose music file is gone
  float rowHeight = 40;
  float labelSize = 20;
  std::vector<frontend::MenuButtonEntry> buttons;  // Confirm, Locate, Remove, Close
};

// The diagnostic load panel: a path field, its button and the line it answers on.
struct LoadPanelLayout {
  platform::Rect field, button, result;
  std::string label;
  std::string placeholder;
  std::string summary;  // {length}, {rate}, {channels}
  std::string error;    // {reason}
};

// The difficulty choice below the controls: its place, font and words, by Difficulty.
struct DifficultyChoiceLayout {
  platform::Rect rect;
  float font = 18;
  std::array<std::string, 4> names;
  std::array<std::string, 4> descriptions;
};

// A folder's import: its line, its progress bar and the button that cancels it.
struct ImportLayout {
  platform::Rect text, bar, cancel;
  std::string cancelLabel;
};

struct CustomTracksLayout {
  platform::Rect trackTitle, preview, bpm, progress, notice;
  float trackTitleSize = 30, bpmSize = 28, progressSize = 18, noticeSize = 18;
  std::vector<SceneControl> controls;
  CustomTrackListLayout list;
  LoadPanelLayout loadPanel;
  DifficultyChoiceLayout difficulty;
  ImportLayout import;
  float metronomeFrequency = 1800;
  float metronomeSeconds = 0.03f;
  float metronomeVolume = 0.7f;
};

struct CustomTracksSceneData {
  MenuSceneData menu;
  content::CustomTracksConfig config;
  CustomTracksLayout layout;
};

// The "customTracks" part is read strictly: a missing or mistyped field is the error.
platform::Result<CustomTracksSceneData> parseCustomTracksSceneData(std::string_view json,
                                                                   const std::string& source);
platform::Result<CustomTracksSceneData> loadCustomTracksSceneData();

}  // namespace dojo::app
