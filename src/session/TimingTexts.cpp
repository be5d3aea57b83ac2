/*
 * Builds the popup and results texts by putting rounded numbers into the templates of TimingTexts.
 */
#include "session/TimingTexts.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "session/TimingVerdict.h"

namespace dojo::session {
namespace {

std::string filled(std::string text, std::string_view field, const std::string& value) {
  // The search resumes behind the inserted value, so a value that contains the field itself cannot
  // loop forever.
  for (auto at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
    text.replace(at, field.size(), value);
  return text;
}

}  // namespace

std::string offsetText(int offsetMs, const TimingTexts& texts) {
  if (offsetMs == 0) return texts.onBeat;
  // The word carries the direction, so the number drops its sign: -38 gives "Early 38 ms".
  return filled(offsetMs < 0 ? texts.early : texts.late, "{ms}", std::to_string(std::abs(offsetMs)));
}

std::string popupText(const ActionTiming& action, const TimingTexts& texts) {
  if (verdictOf(action, texts.offBeatMs) == TimingVerdict::OffBeat) return texts.offBeat;
  return offsetText(offsetMilliseconds(action), texts);
}

std::string timingSummaryText(const RunSummary& run, const TimingTexts& texts) {
  if (run.timedActions == 0) return texts.noActions;
  // A mean of -0.4 ms rounds to 0 and reads "On beat".
  const std::string offset = offsetText(static_cast<int>(std::lround(run.offsetMeanMs)), texts);
  return filled(filled(texts.results, "{offset}", offset), "{spread}",
                std::to_string(std::lround(run.offsetSpreadMs)));
}

}  // namespace dojo::session
