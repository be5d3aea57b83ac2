// The custom-track screen's words, as the scene data gives them ({name}, {reason}, {percent},
// {done}, {total}, {stored}, {failed} are filled in).
#pragma once

#include <functional>
#include <string>

#include "platform/helpers/Result.h"

namespace dojo::content {

struct CustomTracksTexts {
  std::string defaultTitle = "Default Custom Track 130bpm";  // the song's own name (recipe, level)
  std::string defaultShownTitle;        // the same as the player reads it; empty: defaultTitle
  std::string bpmSuffix = "BPM";        // after the tempo and a space
  std::string halveLabel = "make :2";   // the toggle at the found tempo: pressing halves it
  std::string doubleLabel = "make x2";  // the toggle at half the tempo
  std::string analysing = "Analysing {percent}%";
  std::string decoding = "Reading {name}";
  std::string notPlayable = "{name} cannot be played: {reason}";
  std::string noBeat = "No beat was found in {name}: a fight needs one";
  std::string notSaved = "{name} is not kept in the library: {reason}";
  std::string missing = "The music file of {name} is gone: locate it or remove the entry";
  std::string removed = "{name} was removed from the library";
  std::string notRemoved = "{name} could not be removed: {reason}";
  std::string notStarted = "The level cannot start: {reason}";
  std::string importing = "Importing {done} of {total}";
  std::string imported = "{stored} tracks imported, {failed} could not be";
  std::string importCancelled = "Import cancelled: {stored} tracks kept";
  std::string importEmpty = "No music files were found there";
  // A failure as {reason} shows it in the player's language; unset: its English message.
  std::function<std::string(const platform::Error&)> explain;
};

}  // namespace dojo::content
