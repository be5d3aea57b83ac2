/*
 * Checks that arena files are either read field by field or refused with problems that name the
 * field, and that a choice which cannot be used falls back to the first listed arena. The parser
 * tests share arenaText(), one sound arena in which a bad case changes a single piece, so a
 * refusal can be put down to that piece. The shipped arenas go through loading from the resources,
 * the choice tests cover what is stored or asked for, and the last test runs the arena command on
 * files written to a temporary folder.
 */
#include "app/ArenaFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/ArenaCommand.h"
#include "app/ArenaList.h"
#include "app/ArenaPreference.h"
#include "platform/helpers/Random.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A sound arena; each bad case breaks one piece of it.
std::string arenaText(const std::string& replace = {}, const std::string& with = {}) {
  std::string text = R"({
  "title": "arena_name_dojo", "skyMaterial": "Stars", "cameraEffect": "Rain",
  "skyColor": "#000010", "equatorColor": "#203040", "groundColor": "#101010", "fogColor": "#405060",
  "fogDensity": 0.001, "startActive": true,
  "bars": {"barWidth": 3.5, "cycleColors": false, "colors": ["#ff000080", "#00ff00"], "colorInterval": 2,
           "colorBlendTime": 1, "useGradient": true, "gradient": [{"at": 0, "color": "#102030"}, {"at": 1, "color": "#405060"}],
           "bassParticleColor": "#ffffff", "glowHeight": 0.5, "glowAlpha": 0.4},
  "props": [
    {"name": "Post", "shapes": [{"points": [[-10, 0], [10, 0], [10, 100], [-10, 100]], "colors": ["#ffffff"]}],
     "beat": [{"mode": "BobY", "amplitude": 5}], "time": [{"mode": "WaveFade", "amplitude": 1, "frequency": 2}]},
    {"name": "Ball", "shapes": [{"disc": [0, 50, 20], "colors": ["#ff0000", "#00ff00"]}]}
  ],
  "bands": [{"period": 1000, "startX": [-10, 10], "propY": [0, 0], "propZ": [100, 200], "gap": [900, 1100],
             "turnX": [0, 0], "turnY": [0, 0], "turnZ": [-5, 5], "templates": ["Post", "Ball"]}]
})";
  if (!replace.empty()) {
    // Only the first match is replaced: "#405060" also stands in the gradient, but the fog colour
    // comes first, so that is the field such a case changes. A piece that is no longer in the text
    // fails here, since the case would otherwise test the sound arena.
    const auto at = text.find(replace);
    EXPECT_NE(at, std::string::npos) << replace;
    if (at != std::string::npos) text.replace(at, replace.size(), with);
  }
  return text;
}

TEST(ArenaFile, ASoundFileReadsEveryField) {
  const ArenaFile file = parseArenaFile(arenaText(), "yard");
  ASSERT_TRUE(file.ok()) << file.problems.front();
  const combat::SceneryConfig& s = file.scenery;
  EXPECT_EQ(s.title, "Rainy Dojo");  // the file holds the key of its title
  EXPECT_EQ(s.skyMaterial, combat::SkyMaterial::Stars);
  EXPECT_EQ(s.cameraEffect, combat::CameraEffect::Rain);
  EXPECT_EQ(s.fogColor, (platform::Color{0x40, 0x50, 0x60, 255}));
  ASSERT_EQ(s.templates.size(), 2u);
  EXPECT_EQ(s.templates[0].beat.size(), 1u);
  EXPECT_EQ(s.templates[0].time[0].mode, combat::TimeMode::WaveFade);
  // Of a disc's three numbers the last is the radius.
  EXPECT_FLOAT_EQ(s.templates[1].shapes[0].radius, 20);
  ASSERT_EQ(s.bands.size(), 1u);
  // The file gives names; the band holds their positions in templates, Post 0 and Ball 1.
  EXPECT_EQ(s.bands[0].templates, (std::vector<int>{0, 1}));
  EXPECT_FLOAT_EQ(s.bands[0].turnZ.min, -5);
  const frontend::BarLook& bars = file.bars;
  EXPECT_FLOAT_EQ(bars.barWidth, 3.5f);
  EXPECT_FALSE(bars.cycleColors);
  // Eight hex digits carry the alpha last, so ff000080 has alpha 0x80; six digits give 255.
  EXPECT_EQ(bars.colors, (std::vector<platform::Color>{{255, 0, 0, 0x80}, {0, 255, 0, 255}}));
  EXPECT_TRUE(bars.useGradient);
  ASSERT_EQ(bars.gradient.keys.size(), 2u);
  EXPECT_EQ(bars.gradient.keys[1].color, (platform::Color{0x40, 0x50, 0x60, 255}));
  EXPECT_FLOAT_EQ(bars.glowAlpha, 0.4f);
}

struct BadArena {
  // Ends up in the test's name, where GoogleTest takes letters, digits and underscores, and must
  // be different for each case.
  const char* name;
  std::string text;
  std::string field;  // the problem names it
};

// GoogleTest finds this by its argument type and prints the name, where it would otherwise print
// the bytes of the struct.
void PrintTo(const BadArena& bad, std::ostream* out) { *out << bad.name; }

class BadArenas : public testing::TestWithParam<BadArena> {};

TEST_P(BadArenas, AreRefusedNamingTheField) {
  const ArenaFile file = parseArenaFile(GetParam().text, "Arenas/Bad");
  ASSERT_FALSE(file.ok());
  bool named = false;
  // One broken piece may cause several problems, so it is enough that one of them names the field,
  // while the first must name the arena.
  for (const std::string& problem : file.problems) named = named || contains(problem, GetParam().field);
  EXPECT_TRUE(named) << file.problems.front();
  EXPECT_TRUE(contains(file.problems.front(), "Arenas/Bad"));
}

// nested(2) is "[[]]": valid JSON, so 5000 levels are refused for their depth and not for their
// syntax.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// 1e999 is too large for a double and fails as JSON, while 1e300 is a valid double that does not
// fit a float. OverOneMebibyte is blanks, one byte past maxBytes, so the size has to be reported
// and not the content. NoProps empties the list and moves the old one under another key, which
// keeps the text valid JSON. NotConvex turns left at its second point and right at its third,
// which a convex outline never does.
INSTANTIATE_TEST_SUITE_P(
    Input, BadArenas,
    testing::Values(
        BadArena{"NotJson", "title: yard", "not valid JSON"},
        BadArena{"Truncated", arenaText().substr(0, 200), "not valid JSON"},
        BadArena{"OverOneMebibyte", std::string(ArenaFile::maxBytes + 1, ' '), "larger than"},
        BadArena{"DeeplyNested", nested(5000), "nested deeper"},
        BadArena{"NotAnObject", "[1, 2]", "not a JSON object"},
        BadArena{"TitleNotText", arenaText("\"arena_name_dojo\"", "7"), "title"},
        BadArena{"UnknownSky", arenaText("\"Stars\"", "\"Plaid\""), "a sky material"},
        BadArena{"UnknownEffect", arenaText("\"Rain\"", "\"Hail\""), "a camera effect"},
        BadArena{"UnknownBeatMode", arenaText("\"BobY\"", "\"Wobble\""), "props[0]"},
        BadArena{"UnknownTimeMode", arenaText("\"WaveFade\"", "\"Blink\""), "a time mode"},
        BadArena{"PeriodZero", arenaText("\"period\": 1000", "\"period\": 0"), "bands[0].period"},
        BadArena{"PeriodNegative", arenaText("\"period\": 1000", "\"period\": -5"), "bands[0].period"},
        BadArena{"PeriodBeyondJson", arenaText("\"period\": 1000", "\"period\": 1e999"), "not valid JSON"},
        BadArena{"PeriodBeyondFloat", arenaText("\"period\": 1000", "\"period\": 1e300"),
                 "bands[0].period is not a finite"},
        BadArena{"MinAboveMax", arenaText("\"gap\": [900, 1100]", "\"gap\": [1100, 900]"), "bands[0].gap"},
        BadArena{"NoTemplates", arenaText("\"templates\": [\"Post\", \"Ball\"]", "\"templates\": []"),
                 "bands[0].templates"},
        BadArena{"UnknownTemplate", arenaText("[\"Post\", \"Ball\"]", "[\"Post\", \"Tree\"]"), "Tree"},
        BadArena{"NoProps", arenaText("\"props\": [", "\"props\": [], \"unused\": ["), "props"},
        BadArena{"BadColour", arenaText("\"#405060\"", "\"#40506\""), "fogColor"},
        BadArena{"ColourNotHex", arenaText("\"#405060\"", "\"#zz5060\""), "fogColor"},
        BadArena{"WrongTypeBand", arenaText("\"propZ\": [100, 200]", "\"propZ\": \"deep\""),
                 "bands[0].propZ"},
        BadArena{
            "NotConvex",
            arenaText("[[-10, 0], [10, 0], [10, 100], [-10, 100]]", "[[0, 0], [10, 10], [0, 20], [20, 10]]"),
            "props[0].shapes[0]"},
        BadArena{"NoBarLook", arenaText("\"bars\": {", "\"unused\": {"), "bars is missing"},
        BadArena{"BarColourBad", arenaText("\"#ff000080\"", "\"red\""), "bars.colors[0]"},
        BadArena{"BarWidthOutOfRange", arenaText("\"barWidth\": 3.5", "\"barWidth\": -1"), "bars.barWidth"},
        BadArena{"GlowNotANumber", arenaText("\"glowAlpha\": 0.4", "\"glowAlpha\": \"lots\""),
                 "bars.glowAlpha"},
        BadArena{"PropBehindTheCamera", arenaText("\"propZ\": [100, 200]", "\"propZ\": [-50, 200]"),
                 "propZ"}),
    [](const testing::TestParamInfo<BadArena>& info) { return std::string(info.param.name); });

TEST(ArenaFile, TheShippedArenasLoadAndUseEveryModeBetweenThem) {
  const platform::Resources resources({DOJO_SOURCE_DATA_DIR});
  const std::vector<std::string> list = loadArenaList(resources);
  ASSERT_EQ(list.size(), 6u);
  // The sets gather what the six arenas use between them. A set cannot hold more modes than the
  // enum has, so equal sizes at the end mean that each mode is used somewhere.
  std::set<combat::BeatMode> beat;
  std::set<combat::TimeMode> time;
  std::set<std::string> titles;
  // Each styles its bars its own way.
  std::set<std::tuple<float, std::uint32_t, bool>> looks;
  for (const std::string& path : list) {
    const ArenaFile file = loadArenaResource(resources, path);
    ASSERT_TRUE(file.ok()) << file.problems.front();
    titles.insert(file.scenery.title);
    const frontend::BarLook& bars = file.bars;
    // The gradient counts only when the arena uses it. at() makes an empty list throw instead of
    // reading past its end.
    const platform::Color first = bars.useGradient ? bars.gradient.keys.at(0).color : bars.colors.at(0);
    // The colour is packed into one number with red highest: ff, 00, 00, 80 becomes ff000080. Two
    // arenas may share a width or a colour but not the whole triple.
    looks.insert({bars.barWidth,
                  static_cast<std::uint32_t>(first.r << 24 | first.g << 16 | first.b << 8 | first.a),
                  bars.useGradient});
    for (const combat::PropTemplate& t : file.scenery.templates) {
      for (const auto& b : t.beat) beat.insert(b.mode);
      for (const auto& o : t.time) time.insert(o.mode);
    }
  }
  EXPECT_EQ(titles.size(), 6u);
  EXPECT_EQ(looks.size(), 6u);
  EXPECT_EQ(beat.size(), platform::EnumNames<combat::BeatMode>::values.size());
  EXPECT_EQ(time.size(), platform::EnumNames<combat::TimeMode>::values.size());
}

struct Choice {
  const char* name;
  std::string stored;
  std::string expected;
};

void PrintTo(const Choice& c, std::ostream* out) { *out << c.name; }

class StoredArenaChoice : public testing::TestWithParam<Choice> {};

TEST_P(StoredArenaChoice, IsKeptWhenListedElseTheFirst) {
  TempFolder folder;
  platform::Preferences preferences(folder / "prefs.db");
  if (!GetParam().stored.empty()) preferences.setString(arenaChoiceKey, GetParam().stored);
  const std::vector<std::string> list{"Arenas/A", "Arenas/B"};
  EXPECT_EQ(storedArenaChoice(preferences, list), GetParam().expected);
  // The fallback is not written back, so a choice whose arena is listed again later holds once
  // more. A key never written reads as empty text.
  EXPECT_EQ(preferences.getString(arenaChoiceKey), GetParam().stored);  // what is stored stays
}

// "random" is kept although no listed arena has that name; the drawing is left to chooseArena.
INSTANTIATE_TEST_SUITE_P(
    Preferences, StoredArenaChoice,
    testing::Values(Choice{"Unset", "", "Arenas/A"}, Choice{"Listed", "Arenas/B", "Arenas/B"},
                    Choice{"Random", "random", "random"}, Choice{"Missing", "Arenas/Gone", "Arenas/A"},
                    Choice{"OutOfTheFolder", "../x", "Arenas/A"}),
    [](const testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST(ArenaList, AnArenaThatCannotBeUsedStagesTheFirst) {
  const platform::Resources resources({DOJO_SOURCE_DATA_DIR});
  const std::vector<std::string> list = loadArenaList(resources);
  // Seeded, so the 60 draws below are the same on every run.
  platform::Random random(1);
  // None of these names a listed arena, though Arenas/../scenes/Battle begins with the right
  // folder. The answer is the first arena of the list and not a failure.
  for (const std::string& asked : {std::string(), std::string("Arenas/Gone"), std::string("../x"),
                                   std::string("Arenas/../scenes/Battle"), std::string("/etc/passwd")}) {
    const auto arena = chooseArena(resources, asked, list, random);
    ASSERT_TRUE(arena) << asked;
    EXPECT_EQ(arena->path, list.front()) << asked;
  }
  const auto named = chooseArena(resources, "Arenas/NeonStage", list, random);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->scenery.title, "Neon Stage");
  std::set<std::string> drawn;
  // 60 draws have to bring up every arena of the list at least once.
  for (int i = 0; i < 60; ++i) drawn.insert(chooseArena(resources, "random", list, random)->path);
  EXPECT_EQ(drawn.size(), list.size());
}

TEST(ArenaCommand, ChecksAFileListingItsBandsOrItsProblems) {
  TempFolder folder;
  const std::string good = (folder / "good.json").string();
  const std::string bad = (folder / "bad.json").string();
  ASSERT_TRUE(platform::AtomicFile::writeText(good, arenaText()));
  // The same arena but for its period, so the command's answers differ for that one reason.
  ASSERT_TRUE(platform::AtomicFile::writeText(bad, arenaText("\"period\": 1000", "\"period\": 0")));
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
  };
  // Exit 0 is a sound arena, 1 a file that was read and has problems, 2 one that cannot be read.
  // The text is looked for in output in every row, the absent file's too.
  const std::vector<Case> cases{
      {{"arena", "check", good}, 0, "band 0: period 1000"},
      {{"arena", "check", good, "--json"}, 0, "\"templates\":[\"Post\",\"Ball\"]"},
      {{"arena", "check", bad}, 1, "bands[0].period must be 1 or more"},
      {{"arena", "check", bad, "--json"}, 1, "\"ok\":false"},
      {{"arena", "check", (folder / "none.json").string()}, 2, "none.json"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = runArenaCommand(c.args);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << c.args.back();
    EXPECT_TRUE(contains(outcome.output, c.says)) << outcome.output;
  }
}

}  // namespace
}  // namespace dojo::app
