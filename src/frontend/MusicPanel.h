// The menus' music player: a list of songs with play/pause, stop, next, previous, seek, a
// case-insensitive regex search and sorting by name. It plays through an audio source it does
// not own (the menu music's, which lives for the whole run). Main thread.
#pragma once

#include <string>
#include <vector>

#include "frontend/SongEntry.h"
#include "frontend/SongRow.h"

namespace dojo::platform {
class AudioSource;
}

namespace dojo::frontend {

class MusicPanel {
 public:
  // The source must outlive the panel. startIndex picks the first song (callers pass a random
  // one); an empty list leaves the panel disabled.
  MusicPanel(platform::AudioSource& source, std::vector<SongEntry> songs, int startIndex = 0);

  // Minutes wrap at an hour: the panel's space fits "m:ss" only.
  static std::string clockText(double seconds);
  // "Duration \nm:ss", the first word in the player's language.
  static std::string durationText(double seconds);

  bool enabled() const { return !songs_.empty(); }
  void select(int index);
  void playPause();
  void stop();
  void next();
  void previous();
  // fraction 0 … 1 of the current clip; ignored while no clip is set.
  void seek(float fraction);
  // False (rows untouched, error() says why) when the text is not a valid regular expression.
  bool filter(const std::string& text);
  // Keeps the highlight on the playing song.
  void sortByName();
  void toggleList() { listShown_ = !listShown_; }
  // A clip finished rendering: its row shows its duration, and the waiting song starts.
  void setClip(int songIndex, std::shared_ptr<const platform::AudioClip> clip);

  // Once per frame. Space plays or pauses, Backspace stops (Space wins); both belong to a text
  // field while one has the focus.
  void update(bool spacePressed, bool backspacePressed, bool textFieldFocused);

  const std::vector<SongEntry>& songs() const { return songs_; }
  const std::vector<SongRow>& rows() const { return rows_; }
  int current() const { return current_; }
  bool playing() const { return playing_; }
  bool waitingForClip() const { return waiting_; }
  float progress() const { return progress_; }
  bool listShown() const { return listShown_; }
  const std::string& nowPlaying() const { return nowPlaying_; }
  // A song's new title (another language), in its row and, while it plays, in the title line.
  void setTitle(int songIndex, std::string title);
  const std::string& elapsedText() const { return elapsed_; }
  const std::string& durationText() const { return duration_; }
  const std::string& error() const { return error_; }

 private:
  void startIfReady();
  void highlightCurrent();

  platform::AudioSource& source_;
  std::vector<SongEntry> songs_;
  std::vector<SongRow> rows_;
  int current_ = 0;
  bool playing_ = false;
  bool tracking_ = false;
  bool waiting_ = false;
  bool listShown_ = true;
  float progress_ = 0;
  std::string nowPlaying_;
  std::string elapsed_ = "0:00";
  std::string duration_ = "0:00";
  std::string error_;
};

}  // namespace dojo::frontend
