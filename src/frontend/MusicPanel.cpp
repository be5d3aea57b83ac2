/*
 * Plays a list of songs through one borrowed audio source and keeps the texts and flags its view
 * draws. Each change of song goes through select(), which stops the source and marks the song as
 * waiting; startIfReady() then starts it, at once if its clip exists or later from setClip().
 * While playing_ and tracking_ are set, update() reads the source every frame to follow the
 * position, resume it or move on. Sorting reorders rows_ alone, so a row finds its song by
 * songIndex, never by position.
 */
#include "frontend/MusicPanel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <utility>

#include "frontend/LocalizationManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/helpers/Log.h"

namespace dojo::frontend {

namespace {

// Works byte by byte; the lambda takes unsigned char because std::tolower is undefined for a
// negative char.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

MusicPanel::MusicPanel(platform::AudioSource& source, std::vector<SongEntry> songs, int startIndex)
    : source_(source), songs_(std::move(songs)) {
  // The panel moves on to the next song itself; a looping source would never end.
  source_.setLoop(false);
  for (int i = 0; i < static_cast<int>(songs_.size()); ++i) {
    const SongEntry& song = songs_[i];
    SongRow row;
    row.songIndex = i;
    row.name = song.artist + " - " + song.title;
    if (song.clip) row.duration = durationText(song.clip->lengthSeconds());
    rows_.push_back(std::move(row));
  }
  // The clamp needs a non-empty list: without songs its upper bound would be -1, below the lower
  // one.
  if (enabled()) select(std::clamp(startIndex, 0, static_cast<int>(songs_.size()) - 1));
}

std::string MusicPanel::clockText(double seconds) {
  // Written as a negation so that NaN, too, becomes 0 before the cast to an integer.
  if (!(seconds > 0)) seconds = 0;
  const auto whole = static_cast<long long>(seconds);
  const long long s = whole % 60;
  // 3725 seconds give s = 5 and m = 62 % 60 = 2, so the text is "2:05".
  const long long m = (whole / 60) % 60;
  return std::to_string(m) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

std::string MusicPanel::durationText(double seconds) {
  return LocalizationManager::getText("music_duration") + " \n" + clockText(seconds);
}

void MusicPanel::select(int index) {
  if (!enabled()) return;
  // Clears playing_ before the new song starts; otherwise the playPause() in startIfReady() would
  // pause instead of play.
  stop();
  current_ = std::clamp(index, 0, static_cast<int>(songs_.size()) - 1);
  const SongEntry& song = songs_[current_];
  nowPlaying_ = song.artist + " - " + song.title;
  waiting_ = true;
  startIfReady();
  highlightCurrent();
}

void MusicPanel::startIfReady() {
  if (!waiting_ || !songs_[current_].clip) return;
  // Cleared once the clip is found, so another setClip() for this song does not start it again.
  waiting_ = false;
  source_.setClip(songs_[current_].clip);
  duration_ = clockText(songs_[current_].clip->lengthSeconds());
  playPause();
}

void MusicPanel::highlightCurrent() {
  for (SongRow& row : rows_) row.highlighted = row.songIndex == current_;
}

void MusicPanel::stop() {
  if (!enabled()) return;
  platform::log::info("Stop");
  playing_ = tracking_ = false;
  elapsed_ = "0:00";
  source_.stop();
  source_.setTimeSamples(0);
  progress_ = 0;
}

void MusicPanel::playPause() {
  if (!enabled() || !source_.clip()) return;
  if (playing_) {
    playing_ = tracking_ = false;
    source_.pause();
    return;
  }
  // A paused source goes on where it was; a stopped one starts from its position.
  source_.unpause();
  if (!source_.isPlaying()) source_.play();
  playing_ = tracking_ = true;
}

void MusicPanel::next() {
  if (!enabled()) return;
  select((current_ + 1) % static_cast<int>(songs_.size()));
}

void MusicPanel::previous() {
  if (!enabled()) return;
  const int count = static_cast<int>(songs_.size());
  // Adding count keeps the left side of % from going negative: with 5 songs, going back from 0
  // gives (0 + 5 - 1) % 5 = 4.
  select((current_ + count - 1) % count);
}

void MusicPanel::seek(float fraction) {
  const auto& clip = source_.clip();
  if (!clip || clip->frames <= 0) return;
  fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
  tracking_ = false;
  source_.setTimeSamples(static_cast<std::int64_t>(fraction * double(clip->frames)));
  progress_ = fraction;
  // A paused or stopped panel stays so after a seek: the position and texts move, but update()
  // follows the source only while playing.
  tracking_ = playing_;
  elapsed_ = clockText(fraction * clip->lengthSeconds());
}

namespace {

// What is wrong with a pattern, in the player's words (the library's own text is English).
std::string_view patternFaultKey(std::regex_constants::error_type code) {
  switch (code) {
    case std::regex_constants::error_brack:
      return "music_pattern_bracket";
    case std::regex_constants::error_paren:
      return "music_pattern_paren";
    case std::regex_constants::error_brace:
    case std::regex_constants::error_badbrace:
      return "music_pattern_brace";
    case std::regex_constants::error_escape:
      return "music_pattern_escape";
    case std::regex_constants::error_badrepeat:
      return "music_pattern_repeat";
    default:
      return "music_pattern_other";
  }
}

}  // namespace

bool MusicPanel::filter(const std::string& text) {
  std::regex pattern;
  try {
    pattern = std::regex(text, std::regex::ECMAScript | std::regex::icase);
  } catch (const std::regex_error& e) {
    error_ = LocalizationManager::formatText(
        "music_bad_pattern",
        {{"pattern", text}, {"reason", LocalizationManager::getText(patternFaultKey(e.code()))}});
    return false;
  }
  error_.clear();
  // The pattern may match anywhere in "artist - title"; an empty one matches each row and so
  // brings the whole list back.
  for (SongRow& row : rows_) row.visible = std::regex_search(row.name, pattern);
  return true;
}

void MusicPanel::setTitle(int songIndex, std::string title) {
  if (songIndex < 0 || songIndex >= static_cast<int>(songs_.size())) return;
  SongEntry& song = songs_[songIndex];
  song.title = std::move(title);
  for (SongRow& row : rows_)
    if (row.songIndex == songIndex) row.name = song.artist + " - " + song.title;
  if (songIndex == current_) nowPlaying_ = song.artist + " - " + song.title;
}

void MusicPanel::sortByName() {
  // Names that differ only in case keep their order. songs_ is not sorted, so next() and
  // previous() still go by song order.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const SongRow& a, const SongRow& b) { return lowered(a.name) < lowered(b.name); });
  highlightCurrent();
}

void MusicPanel::setClip(int songIndex, std::shared_ptr<const platform::AudioClip> clip) {
  if (songIndex < 0 || songIndex >= static_cast<int>(songs_.size()) || !clip) return;
  songs_[songIndex].clip = std::move(clip);
  // The parameter was moved from and is empty now, so the length is read from the stored clip.
  for (SongRow& row : rows_)
    if (row.songIndex == songIndex) row.duration = durationText(songs_[songIndex].clip->lengthSeconds());
  if (songIndex == current_) startIfReady();
}

void MusicPanel::update(bool spacePressed, bool backspacePressed, bool textFieldFocused) {
  if (!enabled()) return;
  if (!textFieldFocused) {
    if (spacePressed)
      playPause();
    else if (backspacePressed)
      stop();
  }
  if (!playing_ || !tracking_) return;
  const auto& clip = source_.clip();
  if (source_.isPlaying() && clip && clip->frames > 0) {
    progress_ = static_cast<float>(double(source_.timeSamples()) / double(clip->frames));
    elapsed_ = clockText(double(source_.timeSamples()) / clip->sampleRate);
    return;
  }
  // Paused from outside (a fight pauses the menu music): the song goes on where it was once
  // the panel is back on screen; a song that played to its end is rewound and moves on.
  if (clip && source_.timeSamples() > 0 && source_.timeSamples() < clip->frames) {
    source_.unpause();
    return;
  }
  // A position of 0 or at the clip's end counts as finished. next() wraps, so a list of one song
  // starts over: (0 + 1) % 1 = 0.
  playing_ = tracking_ = false;
  next();
}

}  // namespace dojo::frontend
