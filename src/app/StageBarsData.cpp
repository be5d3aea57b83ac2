/*
 * Reads the stage bars block into plain records and stops at the first mistake, returning its
 * message with the full path to the field. The bars, the view and the pulse colours go to the
 * shared strict readers; the pulse images are checked here, one list per entry of pulseKinds.
 * Errors travel as failed Results, so each nested result is tested before its value is used.
 */
#include "app/StageBarsData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "app/SpectrumBarsData.h"

namespace dojo::app {

namespace {

using nlohmann::json;
using R = platform::Result<StageBarsData>;

// The type is tested first because get<double>() throws on a string or null.
bool finiteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

platform::Result<PulseImageData> readPulseImage(const json& item, const std::string& path) {
  using P = platform::Result<PulseImageData>;
  if (!item.is_object()) return P::failure(path + " is not an object");
  PulseImageData image;
  const json* rect = item.contains("rect") ? &item["rect"] : nullptr;
  if (rect == nullptr || !rect->is_array() || rect->size() != 4 || !std::ranges::all_of(*rect, finiteNumber))
    return P::failure(path + ".rect is not [x, y, width, height]");
  image.rect = {(*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(),
                (*rect)[3].get<float>()};
  // A missing colour is passed on as JSON null, so the colour reader refuses it with its usual
  // message. The bars and view blocks below are handled the same way.
  auto color = readBarColor(item.contains("color") ? item["color"] : json(), path + ".color");
  if (!color) return P::failure(color.error());
  image.color = *color;
  for (const char* key : {"from", "to"}) {
    if (!item.contains(key) || !finiteNumber(item[key]))
      return P::failure(path + "." + key + " is not a number");
  }
  image.from = item["from"].get<float>();
  image.to = item["to"].get<float>();
  return image;
}

}  // namespace

platform::Result<StageBarsData> readStageBarsData(const json& block, const std::string& path) {
  if (!block.is_object()) return R::failure(path + " is not an object");
  StageBarsData data;
  auto bars = readSpectrumBarsSettings(block.contains("bars") ? block["bars"] : json(), path + ".bars");
  if (!bars) return R::failure(bars.error());
  data.bars = *bars;
  auto view = readBarsView(block.contains("view") ? block["view"] : json(), path + ".view");
  if (!view) return R::failure(view.error());
  data.view = *view;
  const json* pulses = block.contains("pulseTargets") ? &block["pulseTargets"] : nullptr;
  if (pulses == nullptr || !pulses->is_object()) return R::failure(path + ".pulseTargets is not an object");
  for (std::size_t kind = 0; kind < pulseKinds.size(); ++kind) {
    // With path "stageBars", a second fill image lacking "from" is reported as
    // "stageBars.pulseTargets.fill[1].from is not a number".
    const std::string listPath = path + ".pulseTargets." + pulseKinds[kind];
    const json* list = pulses->contains(pulseKinds[kind]) ? &(*pulses)[pulseKinds[kind]] : nullptr;
    // Each kind must be present, but its list may be empty: a stage without fill pulses writes
    // "fill": [].
    if (list == nullptr || !list->is_array() || list->size() > 16)
      return R::failure(listPath + " is not a list of up to 16");
    for (std::size_t i = 0; i < list->size(); ++i) {
      auto image = readPulseImage((*list)[i], listPath + "[" + std::to_string(i) + "]");
      if (!image) return R::failure(image.error());
      data.pulses[kind].push_back(*image);
    }
  }
  return data;
}

}  // namespace dojo::app
