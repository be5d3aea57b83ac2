// The main menu's line saying the run's progress will not be saved, as designers set it in
// data/scenes/MainMenu.json ("storageNotice"): its wording around the reason and its place.
#pragma once

#include <string>

namespace dojo::app {

struct StorageNoticeData {
  std::string text = "notice_storage";  // key; "{reason}" in its text is replaced by why
  float y = 24;                         // top of the line
  float height = 36;
  float size = 20;  // shrunk to fit the screen's width when the reason is long
};

}  // namespace dojo::app
