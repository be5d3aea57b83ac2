/*
 * Checks that readSpectrumBarsSettings turns a scene's bar block into settings, or into an error
 * that names the field at fault. The tests take the block from the shipped Sandbox scene, and the
 * table of errors changes one field of it at a time. The first test shows that the unchanged block
 * reads, which the table relies on: otherwise a case could fail over a field it did not touch.
 */
#include "app/SpectrumBarsData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace dojo::app {
namespace {

using nlohmann::json;

// Parses the file afresh on each call, so a test may change its block without affecting the next
// case.
json sandboxBars() {
  std::ifstream in(std::string(DOJO_SOURCE_DATA_DIR) + "/scenes/Sandbox.json");
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  return json::parse(text)["visualizer"]["bars"];
}

TEST(SpectrumBarsData, TheSandboxBlockReadsWithTheDefaultsItDoesNotTune) {
  const auto read = readSpectrumBarsSettings(sandboxBars(), "bars");
  ASSERT_TRUE(read) << read.error();
  const frontend::SpectrumBarsSettings defaults;
  EXPECT_EQ(read->barCountSetting, defaults.barCountSetting);
  EXPECT_EQ(read->layout, frontend::BarLayout::Line);
  EXPECT_EQ(read->fftWindow, platform::FftWindow::Blackman);
  EXPECT_EQ(read->rightStart, 67);
  EXPECT_EQ(read->rightStep, 3);
  EXPECT_FLOAT_EQ(read->minHeight, defaults.minHeight);
  EXPECT_TRUE(read->listenToAll);
  EXPECT_EQ(read->look.colors.size(), 4u);
  ASSERT_TRUE(read->barTemplateB.has_value());
  EXPECT_TRUE(read->barTemplateB->glow);
}

TEST(SpectrumBarsData, ABadFieldIsNamed) {
  struct Case {
    const char* field;
    // Because null marks removal, this table cannot hold a field that is present but null.
    json value;  // null: removed
    const char* error;
  };
  // In the gradient case the second stop, 0.2, follows 0.5, and the error points at index 1, the
  // stop that goes backwards.
  const Case cases[] = {
      {"barCountSetting", nullptr, "bars.barCountSetting is missing"},
      {"barCountSetting", 1000000, "bars.barCountSetting is not within"},
      {"barCountSetting", "many", "bars.barCountSetting is not a whole number"},
      {"radius", 1e300, "bars.radius is not within"},
      {"layout", "Spiral", "bars.layout is not one of Line, Circle, ExpandingCircle, Sphere"},
      {"fftWindow", 3, "bars.fftWindow is not one of"},
      {"sampleCountIndex", 5, "bars.sampleCountIndex is not within"},
      {"colors", json::array(), "bars.colors is not a list"},
      {"colors", json::array({"#12345"}), "bars.colors[0] is not a colour"},
      {"bassParticleColor", "#gg0000", "bars.bassParticleColor is not a colour"},
      {"position", json::array({1, 2}), "bars.position is not [x, y, z]"},
      {"barTemplateA", json::object({{"glow", true}}), "bars.barTemplateA.particles is missing"},
      {"gradient",
       json::array({json::object({{"at", 0.5}, {"color", "#ffffff"}}),
                    json::object({{"at", 0.2}, {"color", "#ffffff"}})}),
       "bars.gradient[1].at is not within"},
  };
  for (const Case& c : cases) {
    json block = sandboxBars();
    if (c.value.is_null()) {
      block.erase(c.field);
    } else {
      block[c.field] = c.value;
    }
    const auto read = readSpectrumBarsSettings(block, "bars");
    ASSERT_FALSE(read) << c.field;
    // Only a part of the message is matched, so the wording around it is free.
    EXPECT_NE(read.error().find(c.error), std::string::npos) << read.error();
  }
  EXPECT_FALSE(readSpectrumBarsSettings(json::array(), "bars"));
}

TEST(SpectrumBarsData, ANullTemplateIsReadAsMissing) {
  json block = sandboxBars();
  // Stores a JSON null under the key, whereas erase would remove the key.
  block["barTemplateA"] = nullptr;
  const auto read = readSpectrumBarsSettings(block, "bars");
  ASSERT_TRUE(read) << read.error();
  EXPECT_FALSE(read->barTemplateA.has_value());
}

}  // namespace
}  // namespace dojo::app
