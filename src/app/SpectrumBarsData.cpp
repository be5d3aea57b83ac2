/*
 * Reads visualizer settings strictly: small readers each check one JSON value's type and range and
 * throw BadField with the field's path. The block readers call them field by field and so need no
 * error handling of their own. The public functions wrap that work in readStrictly, which turns
 * the first BadField into a failed Result, so callers see a complete record or one message, never
 * a half-filled one. The bars' look has a reader of its own, used both alone and as part of the
 * full settings.
 */
#include "app/SpectrumBarsData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "app/SceneNode.h"
#include "platform/helpers/EnumNames.h"

namespace dojo::app {

namespace {

using nlohmann::json;

// Range checks on top of the strict scene reader; each error names the field.
std::string within(const Node& n, const std::string& min, const std::string& max) {
  // Bounds arrive as text so that float and int readers share the wording; std::to_string writes
  // floats with six decimals, as in "0.500000 … 64.000000".
  return n.path() + " is not within " + min + " … " + max;
}

// Both bounds are allowed values.
float number(const Node& n, float min, float max) {
  const json& v = n.raw();
  if (!v.is_number()) throw BadField(n.path() + " is not a number");
  const double d = v.get<double>();  // read wide: 1e300 is out of range, not infinite
  if (!std::isfinite(d) || d < min || d > max)
    throw BadField(within(n, std::to_string(min), std::to_string(max)));
  return static_cast<float>(d);
}

// A value written 2.0 is refused, since the JSON parser keeps it as floating point. The range is
// checked on the long long, before narrowing: 4294967297 cut to 32 bits would pass as 1.
int integer(const Node& n, int min, int max) {
  const json& v = n.raw();
  if (!v.is_number_integer()) throw BadField(n.path() + " is not a whole number");
  const auto i = v.get<long long>();
  if (i < min || i > max) throw BadField(within(n, std::to_string(min), std::to_string(max)));
  return static_cast<int>(i);
}

platform::Vec3 vec3(const Node& n) {
  const json& v = n.raw();
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    throw BadField(n.path() + " is not [x, y, z]");
  // Components have no range, only finiteness, and that is tested on the floats: a number too big
  // for a float is caught here although it is a finite double.
  const platform::Vec3 p{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    throw BadField(n.path() + " is not finite");
  return p;
}

platform::Color color(const Node& n) {
  if (!n.raw().is_string()) throw BadField(n.path() + " is not a colour \"#rrggbb[aa]\"");
  return n.color();
}

// Accepts a value only by its name in EnumNames<E>; a number is refused like an unknown name. The
// message lists the table's names, so a new entry there shows up without a change here.
template <class E>
E named(const Node& n) {
  const json& v = n.raw();
  const auto value = v.is_string() ? platform::enumFromName<E>(v.get<std::string>()) : std::nullopt;
  if (!value) {
    std::string names;
    for (const auto& [e, name] : platform::EnumNames<E>::values)
      names += (names.empty() ? "" : ", ") + std::string(name);
    throw BadField(n.path() + " is not one of " + names);
  }
  return *value;
}

std::optional<frontend::BarTemplate> barTemplate(const Node& f, const char* key) {
  const Node t = f[key];
  if (t.raw().is_null()) return std::nullopt;  // the visualizer says so and stays off
  return frontend::BarTemplate{.glow = t["glow"].boolean(),
                               .particles = t["particles"].boolean(),
                               .particleSize = number(t["particleSize"], 0.5f, 64),
                               .particleCount = integer(t["particleCount"], 0, 200)};
}

// Expects the look's fields directly in the given block, not in an object of their own.
frontend::BarLook look(const Node& f) {
  frontend::BarLook look;
  look.barWidth = number(f["barWidth"], 0, 1000);
  look.cycleColors = f["cycleColors"].boolean();
  const Node colors = f["colors"];
  if (!colors.raw().is_array() || colors.raw().empty() || colors.raw().size() > 16)
    throw BadField(colors.path() + " is not a list of 1 … 16 colours");
  // Drops whatever colours a new BarLook starts with, so that the list holds the file's alone.
  look.colors.clear();
  for (std::size_t i = 0; i < colors.size(); ++i) look.colors.push_back(color(colors.at(i)));
  look.colorInterval = number(f["colorInterval"], 0, 3600);
  look.colorBlendTime = number(f["colorBlendTime"], 0, 3600);
  look.useGradient = f["useGradient"].boolean();
  const Node keys = f["gradient"];
  // Unlike the colours, the keys may be an empty list.
  if (!keys.raw().is_array() || keys.raw().size() > 16)
    throw BadField(keys.path() + " is not a list of up to 16 keys");
  float last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Node key = keys.at(i);
    // The previous key's place is the lower bound, which keeps the keys in order: after one at
    // 0.5, a key at 0.2 is an error.
    const float at = number(key["at"], last, 1);
    look.gradient.keys.push_back({at, color(key["color"])});
    last = at;
  }
  look.bassParticleColor = color(f["bassParticleColor"]);
  look.glowHeight = number(f["glowHeight"], 0, 100);
  look.glowAlpha = number(f["glowAlpha"], 0, 1);
  return look;
}

// Fields are checked in the order written here, so a block with two mistakes reports the earlier
// one until it is mended.
frontend::SpectrumBarsSettings read(const Node& f) {
  // Ceiling of one million for the fields without a narrower limit; fallSpeed repeats it as a
  // whole number.
  constexpr float big = 1e6f;
  frontend::SpectrumBarsSettings s;
  s.barTemplateA = barTemplate(f, "barTemplateA");
  s.barTemplateB = barTemplate(f, "barTemplateB");
  s.barStyle = integer(f["barStyle"], 0, 1);
  s.position = vec3(f["position"]);
  s.barParent = vec3(f["barParent"]);
  s.listenToAll = f["listenToAll"].boolean();
  s.barCountSetting = integer(f["barCountSetting"], 1, 2000);
  s.layout = named<frontend::BarLayout>(f["layout"]);
  s.radius = number(f["radius"], 0, big);
  s.sampleCountIndex = integer(f["sampleCountIndex"], 0, 4);
  s.fftWindow = named<platform::FftWindow>(f["fftWindow"]);
  s.bassMode = f["bassMode"].boolean();
  s.leftStart = integer(f["leftStart"], 0, 8191);
  s.leftStep = integer(f["leftStep"], 0, 8191);
  s.leftGain = number(f["leftGain"], 0, big);
  s.rightStart = integer(f["rightStart"], 0, 8191);
  s.rightStep = integer(f["rightStep"], 0, 8191);
  s.rightGain = number(f["rightGain"], 0, big);
  s.rightBoost = number(f["rightBoost"], 0, big);
  s.bassBoost = number(f["bassBoost"], 0, big);
  s.heightScale = number(f["heightScale"], 0, big);
  s.riseSpeed = number(f["riseSpeed"], 0, big);
  s.fallSpeed = integer(f["fallSpeed"], 0, 1000000);
  s.minHeight = number(f["minHeight"], 0, big);
  s.bassGain = number(f["bassGain"], 0, big);
  s.emitOnBass = f["emitOnBass"].boolean();
  s.bassEmitCount = integer(f["bassEmitCount"], 0, 2000);
  s.bassHold = number(f["bassHold"], 0, 3600);
  s.barParticles = f["barParticles"].boolean();
  s.particleThreshold = number(f["particleThreshold"], 0, big);
  s.particleCooldown = number(f["particleCooldown"], 0, 3600);
  // Given the same block, because the look's fields lie beside the other settings.
  s.look = look(f);
  s.controlCamera = f["controlCamera"].boolean();
  s.rotateCamera = f["rotateCamera"].boolean();
  s.autoCameraDistance = f["autoCameraDistance"].boolean();
  s.cameraTarget = vec3(f["cameraTarget"]);
  s.cameraDistance = number(f["cameraDistance"], 0, big);
  s.cameraHeight = number(f["cameraHeight"], -big, big);
  s.rotationSpeed = number(f["rotationSpeed"], -big, big);
  s.fieldOfView = integer(f["fieldOfView"], 1, 179);
  return s;
}

// The block read whole, or the first field that is not as it must be.
template <class T, class Read>
platform::Result<T> readStrictly(Read read) {
  // Only BadField becomes a failure; any other exception passes through to the caller. The callers
  // build their Node inside `read`, so that step is covered too.
  try {
    return read();
  } catch (const BadField& bad) {
    return platform::Result<T>::failure(bad.what());
  }
}

}  // namespace

platform::Result<frontend::SpectrumBarsSettings> readSpectrumBarsSettings(const json& block,
                                                                          const std::string& path) {
  return readStrictly<frontend::SpectrumBarsSettings>([&] { return read(Node(block, path)); });
}

platform::Result<frontend::BarLook> readBarLook(const json& block, const std::string& path) {
  return readStrictly<frontend::BarLook>([&] { return look(Node(block, path)); });
}

platform::Result<platform::Color> readBarColor(const json& value, const std::string& path) {
  return readStrictly<platform::Color>([&] { return color(Node(value, path)); });
}

// Leaves the viewport size alone, as the file has none; buildStageBars fills it in from the
// screen. The field of view may be a fraction here, such as 45.5, while the bars' own must be
// whole.
platform::Result<platform::LookAtProjection> readBarsView(const json& block, const std::string& path) {
  return readStrictly<platform::LookAtProjection>([&] {
    const Node f(block, path);
    platform::LookAtProjection view;
    view.eye = vec3(f["eye"]);
    view.target = vec3(f["target"]);
    view.fieldOfView = number(f["fieldOfView"], 1, 179);
    return view;
  });
}

}  // namespace dojo::app
