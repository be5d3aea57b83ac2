/*
 * Turns the scene file's text into checked values by walking its "calibration" object field by
 * field. The reader throws at the first bad field, and the public function turns that into a
 * failed result, so no half-filled data reaches a caller.
 */
#include "app/CalibrationSceneData.h"

#include <cmath>
#include <string>

#include "app/SceneNode.h"

namespace dojo::app {

namespace {

CalibrationSceneData read(const Node& root) {
  const Node c = root["calibration"];
  CalibrationSceneData d;
  d.bpm = c["bpm"].number();
  // Written as a negated comparison so that NaN is refused too, since NaN > 0 is false; infinity
  // passes that test and is caught by the second one.
  if (!(d.bpm > 0) || !std::isfinite(d.bpm)) throw BadField("calibration.bpm must be above 0");
  const Node metronome = c["metronome"];
  d.metronomeFrequency = metronome["frequency"].number();
  d.metronomeSeconds = metronome["seconds"].number();
  d.metronomeVolume = metronome["volume"].number();

  frontend::CalibrationLayout& l = d.layout;
  const Node markers = c["markers"];
  l.markerY = markers["y"].number();
  l.markerAX = markers["restA"].number();
  l.markerBX = markers["restB"].number();
  d.amplitudeA = markers["amplitudeA"].number();
  d.amplitudeB = markers["amplitudeB"].number();
  l.markerRadius = markers["radius"].number();
  l.laneWidth = markers["laneWidth"].number();
  l.markerAColor = markers["colorA"].color();
  l.markerBColor = markers["colorB"].color();

  const Node buttons = c["buttons"];
  // The count must match exactly, as the loop below pairs entries with the layout's buttons by
  // position: entry 0 is up, 1 down, 2 left and 3 right.
  if (buttons.size() != l.buttons.size())
    throw BadField("calibration.buttons needs four buttons: up, down, left, right");
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    l.buttons[i].rect = buttons.at(i)["rect"].rect();
    l.buttons[i].label = buttons.at(i)["label"].localized();
  }
  l.buttonLabelSize = c["buttonLabelSize"].number();
  l.pressColor = c["pressColor"].color();
  l.buttonColor = c["buttonColor"].color();
  l.textColor = c["textColor"].color();

  const Node result = c["result"];
  l.resultY = result["y"].number();
  l.resultSize = result["size"].number();
  l.tapsSize = result["tapsSize"].number();
  l.waitingText = result["waiting"].localized();
  l.resultText = result["text"].localized();
  l.tapsText = result["taps"].localized();
  return d;
}

}  // namespace

platform::Result<CalibrationSceneData> parseCalibrationSceneData(std::string_view text) {
  using Result = platform::Result<CalibrationSceneData>;
  // With exceptions switched off, malformed text yields a discarded value instead of a throw,
  // which the next line tests.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return Result::failure("Calibration scene data is not valid JSON");
  try {
    return read(Node(root, ""));
  } catch (const BadField& bad) {
    return Result::failure(std::string("Calibration scene data: ") + bad.what());
  } catch (const nlohmann::json::exception& bad) {
    // The JSON library's own exceptions, such as a type mismatch, become the same kind of failure
    // as a bad field.
    return Result::failure(std::string("Calibration scene data: ") + bad.what());
  }
}

}  // namespace dojo::app
