/*
 * Turns arena JSON into scenery and a bar look, collecting problems instead of stopping at the
 * first. Text passes three gates in order, size, nesting depth and JSON syntax, and a failure at
 * one of them ends the reading with a single problem. After that each top-level field is read
 * inside its own guard, which turns a thrown error into a line of the problem list. Props are read
 * before bands, because bands refer to props by name and store their indexes. The scenery is
 * complete only when the problem list is empty.
 */
#include "app/ArenaFile.h"

#include <algorithm>
#include <map>

#include "app/SceneNode.h"
#include "app/SpectrumBarsData.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Resources.h"

namespace dojo::app {

namespace {

using nlohmann::json;

// The deepest nesting of lists and objects, strings skipped; stops counting past the limit.
int nestingDepth(std::string_view text, int limit) {
  // For example, [{"a":"]["}] gives 2: the brackets inside the string are not counted. Unbalanced
  // brackets are not reported here; the JSON parser refuses them later.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // The character after a backslash is passed over, so an escaped quote does not end the
      // string.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // One level past the limit is enough for the caller's comparison, so with a limit of 32 the
      // scan ends at 33.
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// Guards the optional fields: when the key is absent the caller leaves the struct's default alone.
// A key set to null still counts as present and goes on to the typed read.
bool has(const Node& node, std::string_view key) {
  return node.raw().is_object() && node.raw().contains(key);
}

// Looks the text up among the enum's names; an unknown one throws a message that lists every
// accepted name, so the arena's designer can pick from it.
template <class E>
E named(const Node& node, std::string_view what) {
  const std::string name = node.text();
  if (auto value = platform::enumFromName<E>(name)) return *value;
  std::string known;
  for (const auto& [v, n] : platform::EnumNames<E>::values)
    known += (known.empty() ? "" : ", ") + std::string(n);
  throw BadField(node.raw().dump() + " is not " + std::string(what) + " (" + known + ")");
}

// The first number becomes the minimum and the second the maximum. Their order is not checked here
// but in the loop that reads the bands.
combat::FloatRange range(const Node& node) {
  const platform::Vec2 pair = node.pair();
  return {pair.x, pair.y};
}

// z-order of the corners' turns: a polygon is convex when every turn goes the same way.
bool convex(const std::vector<platform::Vec2>& p) {
  int sign = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const platform::Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // The cross product of two successive edges. For corners (0,0), (1,0), (1,1) it is 1*1 - 0*0 =
    // 1; listing a polygon's corners the other way round flips every sign, so both directions are
    // accepted.
    const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
    // Corners on a straight line do not turn and so decide nothing.
    if (cross == 0) continue;
    const int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  // Still 0 when no corner turned, which means all the points lie on one line: refused.
  return sign != 0;
}

// Never returns an empty list, so a shape has at least one colour once it is read.
std::vector<platform::Color> colors(const Node& node) {
  std::vector<platform::Color> out;
  for (std::size_t i = 0; i < node.size(); ++i) out.push_back(node.at(i).color());
  if (out.empty()) throw BadField(node.raw().dump() + " needs at least one colour");
  return out;
}

combat::PropShape shape(const Node& n) {
  combat::PropShape s;
  // A disc takes precedence: when a shape has both keys, its points are not looked at.
  if (has(n, "disc")) {
    const Node disc = n["disc"];
    if (disc.size() != 3) throw BadField("a disc is [x, y, radius]");
    s.centre = {disc.at(0).number(), disc.at(1).number()};
    s.radius = disc.at(2).number();
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(s.radius > 0)) throw BadField("a disc's radius must be above 0");
  } else {
    const Node points = n["points"];
    for (std::size_t i = 0; i < points.size(); ++i) s.points.push_back(points.at(i).pair());
    if (s.points.size() < 3) throw BadField("a polygon needs 3 corners or more");
    if (!convex(s.points)) throw BadField("the polygon is not convex");
  }
  s.colors = colors(n["colors"]);
  return s;
}

combat::BeatOscillatorSettings beatOscillator(const Node& n) {
  combat::BeatOscillatorSettings b;
  b.mode = named<combat::BeatMode>(n["mode"], "a beat mode");
  b.amplitude = n["amplitude"].number();
  if (has(n, "useSecondPulse")) b.useSecondPulse = n["useSecondPulse"].boolean();
  if (has(n, "alternate")) b.alternate = n["alternate"].boolean();
  if (has(n, "gradient")) {
    // The file lists colours evenly spaced from 0 to 1.
    const std::vector<platform::Color> stops = colors(n["gradient"]);
    // Three colours get the positions 0, 0.5 and 1. A single colour gets 0, which also avoids
    // dividing by zero.
    for (std::size_t i = 0; i < stops.size(); ++i)
      b.gradient.keys.push_back(
          {stops.size() > 1 ? static_cast<float>(i) / static_cast<float>(stops.size() - 1) : 0.0f, stops[i]});
  }
  // Has to follow the gradient's reading, which is what fills the keys. In the other modes the
  // gradient may be left out.
  if (b.mode == combat::BeatMode::PulseColor && b.gradient.keys.empty())
    throw BadField("a PulseColor oscillator needs a gradient");
  return b;
}

combat::TimeOscillatorSettings timeOscillator(const Node& n) {
  combat::TimeOscillatorSettings t;
  t.mode = named<combat::TimeMode>(n["mode"], "a time mode");
  t.amplitude = n["amplitude"].number();
  t.frequency = n["frequency"].number();
  if (has(n, "clock")) t.clock = n["clock"].number();
  if (has(n, "startDelayed")) t.startDelayed = n["startDelayed"].boolean();
  return t;
}

// Runs one reader; a problem it finds is noted with the node's path and reading goes on.
template <class F>
void noting(std::vector<std::string>& problems, const std::string& source, const std::string& path,
            F&& read) {
  // Only these two kinds of exception become problems; anything else passes through to the caller.
  try {
    read();
  } catch (const BadField& bad) {
    const std::string what = bad.what();
    // Paths the node made itself start with the field; the readers' own words get the path.
    const bool named = what.rfind(path, 0) == 0;
    // With the path bands[1], the message "bands[1].period must be 1 or more" is kept as it is,
    // while "a disc is [x, y, radius]" under props[0].shapes[2] has already been given that longer
    // path.
    problems.push_back(source + ": " + (named || path.empty() ? what : path + ": " + what));
  } catch (const json::exception& bad) {
    problems.push_back(source + ": " + path + ": " + bad.what());
  }
}

void read(const Node& root, const std::string& source, ArenaFile& out) {
  combat::SceneryConfig& c = out.scenery;
  auto& problems = out.problems;
  noting(problems, source, "", [&] {
    if (!root.raw().is_object()) throw BadField("the file is not a JSON object");
  });
  // Without an object at the root every field below would fail in turn and bury the real cause.
  // The test relies on the problem list being empty on entry.
  if (!problems.empty()) return;
  noting(problems, source, "title", [&] { c.title = root["title"].localized(); });
  noting(problems, source, "skyMaterial",
         [&] { c.skyMaterial = named<combat::SkyMaterial>(root["skyMaterial"], "a sky material"); });
  noting(problems, source, "cameraEffect",
         [&] { c.cameraEffect = named<combat::CameraEffect>(root["cameraEffect"], "a camera effect"); });
  noting(problems, source, "skyColor", [&] { c.skyColor = root["skyColor"].color(); });
  noting(problems, source, "equatorColor", [&] { c.equatorColor = root["equatorColor"].color(); });
  noting(problems, source, "groundColor", [&] { c.groundColor = root["groundColor"].color(); });
  noting(problems, source, "fogColor", [&] { c.fogColor = root["fogColor"].color(); });
  noting(problems, source, "fogDensity", [&] {
    c.fogDensity = root["fogDensity"].number();
    if (c.fogDensity < 0) throw BadField("fogDensity must be 0 or more");
  });
  noting(problems, source, "startActive", [&] { c.startActive = root["startActive"].boolean(); });
  noting(problems, source, "bars", [&] {
    auto look = readBarLook(root["bars"].raw(), "bars");
    if (!look) throw BadField(look.error());
    out.bars = std::move(*look);
  });

  // Prop name to its index in the scenery's templates. A prop that failed is not entered, so a
  // band naming it is reported as well.
  std::map<std::string, int, std::less<>> byName;
  noting(problems, source, "props", [&] {
    const Node props = root["props"];
    if (props.size() == 0) throw BadField("props: an arena needs at least one prop template");
    for (std::size_t i = 0; i < props.size(); ++i) {
      const std::string path = "props[" + std::to_string(i) + "]";
      // The inner guard confines a failure to its own prop: the first bad field abandons that
      // prop, and the loop goes on to the next. The outer one catches a bad or empty list.
      noting(problems, source, path, [&] {
        const Node p = props.at(i);
        combat::PropTemplate t;
        t.name = p["name"].text();
        if (t.name.empty()) throw BadField(path + ".name is empty");
        if (byName.contains(t.name))
          throw BadField(path + ".name \"" + t.name + "\" is taken by another prop");
        if (has(p, "canvasGroup")) t.canvasGroup = p["canvasGroup"].boolean();
        const Node shapes = p["shapes"];
        if (shapes.size() == 0) throw BadField(path + ".shapes: a prop needs at least one shape");
        for (std::size_t k = 0; k < shapes.size(); ++k) {
          const std::string at = path + ".shapes[" + std::to_string(k) + "]";
          // The shape readers do not know where they are in the file, so their messages get the
          // shape's path here unless they already start with it.
          try {
            t.shapes.push_back(shape(shapes.at(k)));
          } catch (const BadField& bad) {
            const std::string what = bad.what();
            throw BadField(what.rfind(at, 0) == 0 ? what : at + ": " + what);
          }
        }
        if (has(p, "beat")) {
          const Node list = p["beat"];
          for (std::size_t k = 0; k < list.size(); ++k) t.beat.push_back(beatOscillator(list.at(k)));
        }
        if (has(p, "time")) {
          const Node list = p["time"];
          for (std::size_t k = 0; k < list.size(); ++k) t.time.push_back(timeOscillator(list.at(k)));
        }
        // The index must be taken before the push, while the size is still the new template's
        // position. Both steps come last, so a prop that throws leaves no trace: if props[0]
        // fails, a sound props[1] gets index 0.
        byName.emplace(t.name, static_cast<int>(c.templates.size()));
        c.templates.push_back(std::move(t));
      });
    }
  });

  noting(problems, source, "bands", [&] {
    const Node bands = root["bands"];
    if (bands.size() == 0) throw BadField("bands: an arena needs at least one band");
    for (std::size_t i = 0; i < bands.size(); ++i) {
      const std::string path = "bands[" + std::to_string(i) + "]";
      noting(problems, source, path, [&] {
        const Node b = bands.at(i);
        combat::PropBandSettings s;
        s.period = b["period"].number();
        if (!(s.period >= 1)) throw BadField(path + ".period must be 1 or more");
        // Pairs each key with the field it fills, so that one loop reads and checks them all. The
        // pointers lead into the local band, which is moved away only after the loop.
        const std::pair<const char*, combat::FloatRange*> ranges[] = {
            {"startX", &s.startX}, {"propY", &s.propY}, {"propZ", &s.propZ}, {"gap", &s.gap},
            {"turnX", &s.turnX},   {"turnY", &s.turnY}, {"turnZ", &s.turnZ}};
        for (const auto& [name, target] : ranges) {
          *target = range(b[name]);
          // Equal ends are allowed and give a fixed value.
          if (target->min > target->max)
            throw BadField(path + "." + name + ": the minimum is above the maximum");
        }
        // Checking the minimum is enough, as the loop above has made sure the maximum is not below
        // it.
        if (s.propZ.min < 0) throw BadField(path + ".propZ: props stand behind the fighter (0 or more)");
        const Node names = b["templates"];
        if (names.size() == 0) throw BadField(path + ".templates: a band needs at least one prop");
        for (std::size_t k = 0; k < names.size(); ++k) {
          const std::string name = names.at(k).text();
          auto found = byName.find(name);
          if (found == byName.end())
            throw BadField(path + ".templates[" + std::to_string(k) + "]: no prop is named \"" + name + "\"");
          // A name listed twice is stored twice.
          s.templates.push_back(found->second);
        }
        c.bands.push_back(std::move(s));
      });
    }
  });
}

}  // namespace

ArenaFile parseArenaFile(std::string_view text, const std::string& source) {
  ArenaFile out;
  // Checked here as well as in the file read, because text can be passed in directly.
  if (text.size() > ArenaFile::maxBytes) {
    out.problems.push_back(source + ": larger than " + std::to_string(ArenaFile::maxBytes) + " bytes");
    out.unreadable = true;
    return out;
  }
  if (nestingDepth(text, ArenaFile::maxDepth) > ArenaFile::maxDepth) {
    out.problems.push_back(source + ": nested deeper than " + std::to_string(ArenaFile::maxDepth) +
                           " levels");
    return out;
  }
  // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    out.problems.push_back(source + ": not valid JSON (or cut short)");
    return out;
  }
  read(Node(root, ""), source, out);
  return out;
}

ArenaFile readArenaFile(const std::filesystem::path& file) {
  auto text = platform::AtomicFile::readText(file, ArenaFile::maxBytes);
  if (!text) {
    ArenaFile out;
    out.problems.push_back(text.error());
    out.unreadable = true;
    return out;
  }
  return parseArenaFile(*text, file.string());
}

ArenaFile loadArenaResource(const platform::Resources& resources, std::string_view resourcePath) {
  constexpr std::string_view folder = "Arenas/";
  // "Arenas/Dojo" gives "Dojo"; a path without the prefix gives an empty name, which the next test
  // refuses.
  const std::string_view name =
      resourcePath.starts_with(folder) ? resourcePath.substr(folder.size()) : std::string_view{};
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
    ArenaFile out;
    out.problems.push_back("\"" + std::string(resourcePath) + "\" is not an arena (Arenas/<Name>)");
    out.unreadable = true;
    return out;
  }
  auto file = resources.resolve(resourcePath, {".json"});
  if (!file) {
    ArenaFile out;
    out.problems.push_back(file.error());
    out.unreadable = true;
    return out;
  }
  ArenaFile out = readArenaFile(*file);
  for (std::string& problem : out.problems) {
    // Problems open with the file's path on disk; swapping it for the resource path makes them
    // read "Arenas/Dojo: ..." wherever the data folder lies.
    if (problem.rfind(file->string(), 0) == 0) problem.replace(0, file->string().size(), resourcePath);
  }
  return out;
}

}  // namespace dojo::app
