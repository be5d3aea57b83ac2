// A player who has calibrated and finished the tutorial, for tests that start the game: the
// main menu opens (not the first calibration) with its fight buttons unlocked.
#pragma once

#include <string>

#include "platform/storage/DataFolders.h"
#include "platform/storage/Preferences.h"

namespace dojo::test {

inline void seedFinishedFirstSteps(const std::string& dataDir) {
  const platform::DataFolders folders = platform::DataFolders::resolve(dataDir);
  if (!folders.create()) return;
  platform::Preferences preferences(folders.preferencesFile());
  preferences.setFloat("InputDelay", 0);
  preferences.setString("TutorialCompleted", "true");
}

}  // namespace dojo::test
