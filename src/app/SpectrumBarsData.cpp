#include "app/SpectrumBarsData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "platform/helpers/EnumNames.h"

namespace dojo::app {

namespace {

using nlohmann::json;

struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Field reads that name the field they fail on.
class Fields {
 public:
  Fields(const json& block, std::string path) : block_(block), path_(std::move(path)) {
    if (!block_.is_object()) throw Bad(path_ + " is not an object");
  }

  const json& at(const char* key) const {
    auto it = block_.find(key);
    if (it == block_.end()) throw Bad(name(key) + " is missing");
    return *it;
  }
  std::string name(const char* key) const { return path_ + "." + key; }

  float number(const char* key, float min, float max) const {
    const json& v = at(key);
    if (!v.is_number()) throw Bad(name(key) + " is not a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
      throw Bad(name(key) + " is not within " + std::to_string(min) + " … " + std::to_string(max));
    return static_cast<float>(d);
  }
  int integer(const char* key, int min, int max) const {
    const json& v = at(key);
    if (!v.is_number_integer()) throw Bad(name(key) + " is not a whole number");
    const auto i = v.get<long long>();
    if (i < min || i > max)
      throw Bad(name(key) + " is not within " + std::to_string(min) + " … " + std::to_string(max));
    return static_cast<int>(i);
  }
  bool boolean(const char* key) const {
    const json& v = at(key);
    if (!v.is_boolean()) throw Bad(name(key) + " is not true or false");
    return v.get<bool>();
  }
  platform::Vec3 vec3(const char* key) const {
    const json& v = at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      throw Bad(name(key) + " is not [x, y, z]");
    const platform::Vec3 p{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      throw Bad(name(key) + " is not finite");
    return p;
  }
  platform::Color color(const json& v, const std::string& field) const {
    const std::string s = v.is_string() ? v.get<std::string>() : std::string();
    auto hex = [&](std::size_t from) {
      int value = 0;
      for (std::size_t i = from; i < from + 2; ++i) {
        const char c = s[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) throw Bad(field + " is not a colour \"#rrggbb[aa]\"");
        value = value * 16 + digit;
      }
      return static_cast<std::uint8_t>(value);
    };
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      throw Bad(field + " is not a colour \"#rrggbb[aa]\"");
    return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : std::uint8_t{255}};
  }
  platform::Color color(const char* key) const { return color(at(key), name(key)); }
  template <class E>
  E named(const char* key) const {
    const json& v = at(key);
    const auto value = v.is_string() ? platform::enumFromName<E>(v.get<std::string>()) : std::nullopt;
    if (!value) {
      std::string names;
      for (const auto& [e, n] : platform::EnumNames<E>::values)
        names += (names.empty() ? "" : ", ") + std::string(n);
      throw Bad(name(key) + " is not one of " + names);
    }
    return *value;
  }

 private:
  const json& block_;
  std::string path_;
};

std::optional<frontend::BarTemplate> barTemplate(const Fields& f, const char* key) {
  const json& v = f.at(key);
  if (v.is_null()) return std::nullopt;  // the visualizer says so and stays off
  const Fields t(v, f.name(key));
  return frontend::BarTemplate{.glow = t.boolean("glow"),
                               .particles = t.boolean("particles"),
                               .particleSize = t.number("particleSize", 0.5f, 64),
                               .particleCount = t.integer("particleCount", 0, 200)};
}

frontend::BarLook look(const Fields& f) {
  frontend::BarLook look;
  look.barWidth = f.number("barWidth", 0, 1000);
  look.cycleColors = f.boolean("cycleColors");
  const json& colors = f.at("colors");
  if (!colors.is_array() || colors.empty() || colors.size() > 16)
    throw Bad(f.name("colors") + " is not a list of 1 … 16 colours");
  look.colors.clear();
  for (std::size_t i = 0; i < colors.size(); ++i)
    look.colors.push_back(f.color(colors[i], f.name("colors") + "[" + std::to_string(i) + "]"));
  look.colorInterval = f.number("colorInterval", 0, 3600);
  look.colorBlendTime = f.number("colorBlendTime", 0, 3600);
  look.useGradient = f.boolean("useGradient");
  const json& keys = f.at("gradient");
  if (!keys.is_array() || keys.size() > 16) throw Bad(f.name("gradient") + " is not a list of up to 16 keys");
  float last = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Fields key(keys[i], f.name("gradient") + "[" + std::to_string(i) + "]");
    const float at = key.number("at", last, 1);
    look.gradient.keys.push_back({at, key.color("color")});
    last = at;
  }
  look.bassParticleColor = f.color("bassParticleColor");
  look.glowHeight = f.number("glowHeight", 0, 100);
  look.glowAlpha = f.number("glowAlpha", 0, 1);
  return look;
}

frontend::SpectrumBarsSettings read(const Fields& f) {
  constexpr float big = 1e6f;
  frontend::SpectrumBarsSettings s;
  s.barTemplateA = barTemplate(f, "barTemplateA");
  s.barTemplateB = barTemplate(f, "barTemplateB");
  s.barStyle = f.integer("barStyle", 0, 1);
  s.position = f.vec3("position");
  s.barParent = f.vec3("barParent");
  s.listenToAll = f.boolean("listenToAll");
  s.barCountSetting = f.integer("barCountSetting", 1, 2000);
  s.layout = f.named<frontend::BarLayout>("layout");
  s.radius = f.number("radius", 0, big);
  s.sampleCountIndex = f.integer("sampleCountIndex", 0, 4);
  s.fftWindow = f.named<platform::FftWindow>("fftWindow");
  s.bassMode = f.boolean("bassMode");
  s.leftStart = f.integer("leftStart", 0, 8191);
  s.leftStep = f.integer("leftStep", 0, 8191);
  s.leftGain = f.number("leftGain", 0, big);
  s.rightStart = f.integer("rightStart", 0, 8191);
  s.rightStep = f.integer("rightStep", 0, 8191);
  s.rightGain = f.number("rightGain", 0, big);
  s.rightBoost = f.number("rightBoost", 0, big);
  s.bassBoost = f.number("bassBoost", 0, big);
  s.heightScale = f.number("heightScale", 0, big);
  s.riseSpeed = f.number("riseSpeed", 0, big);
  s.fallSpeed = f.integer("fallSpeed", 0, 1000000);
  s.minHeight = f.number("minHeight", 0, big);
  s.bassGain = f.number("bassGain", 0, big);
  s.emitOnBass = f.boolean("emitOnBass");
  s.bassEmitCount = f.integer("bassEmitCount", 0, 2000);
  s.bassHold = f.number("bassHold", 0, 3600);
  s.barParticles = f.boolean("barParticles");
  s.particleThreshold = f.number("particleThreshold", 0, big);
  s.particleCooldown = f.number("particleCooldown", 0, 3600);
  s.look = look(f);
  s.controlCamera = f.boolean("controlCamera");
  s.rotateCamera = f.boolean("rotateCamera");
  s.autoCameraDistance = f.boolean("autoCameraDistance");
  s.cameraTarget = f.vec3("cameraTarget");
  s.cameraDistance = f.number("cameraDistance", 0, big);
  s.cameraHeight = f.number("cameraHeight", -big, big);
  s.rotationSpeed = f.number("rotationSpeed", -big, big);
  s.fieldOfView = f.integer("fieldOfView", 1, 179);
  return s;
}

}  // namespace

platform::Result<frontend::SpectrumBarsSettings> readSpectrumBarsSettings(const json& block,
                                                                          const std::string& path) {
  try {
    return read(Fields(block, path));
  } catch (const Bad& bad) {
    return platform::Result<frontend::SpectrumBarsSettings>::failure(bad.what());
  }
}

platform::Result<frontend::BarLook> readBarLook(const json& block, const std::string& path) {
  try {
    return look(Fields(block, path));
  } catch (const Bad& bad) {
    return platform::Result<frontend::BarLook>::failure(bad.what());
  }
}

platform::Result<platform::Color> readBarColor(const json& value, const std::string& path) {
  try {
    const json none = json::object();
    return Fields(none, path).color(value, path);
  } catch (const Bad& bad) {
    return platform::Result<platform::Color>::failure(bad.what());
  }
}

platform::Result<platform::LookAtProjection> readBarsView(const json& block, const std::string& path) {
  try {
    const Fields f(block, path);
    platform::LookAtProjection view;
    view.eye = f.vec3("eye");
    view.target = f.vec3("target");
    view.fieldOfView = f.number("fieldOfView", 1, 179);
    return view;
  } catch (const Bad& bad) {
    return platform::Result<platform::LookAtProjection>::failure(bad.what());
  }
}

}  // namespace dojo::app
