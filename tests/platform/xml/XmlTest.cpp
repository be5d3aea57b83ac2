#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dojo::test {

enum class Step { Knockback, SwitchSide, Guarded };
enum class Perk { NoPerk, Reach, Health };

}  // namespace dojo::test

template <>
struct dojo::platform::EnumNames<dojo::test::Step> {
  using S = dojo::test::Step;
  static constexpr std::string_view xmlName = "Step";
  static constexpr std::array<std::pair<S, std::string_view>, 3> values{
      {{S::Knockback, "Knockback"}, {S::SwitchSide, "SwitchSide"}, {S::Guarded, "Guarded"}}};
};

template <>
struct dojo::platform::EnumNames<dojo::test::Perk> {
  using P = dojo::test::Perk;
  static constexpr std::array<std::pair<P, std::string_view>, 3> values{
      {{P::NoPerk, "NoPerk"}, {P::Reach, "Reach"}, {P::Health, "Health"}}};
};

namespace dojo::test {
namespace {

using platform::fromXml;
using platform::fromXmlList;
using platform::toXml;
using platform::toXmlList;

struct Entry {
  static constexpr std::string_view xmlName = "Entry";
  std::string path;
  bool isLeft = true;
  float box = 0;
  Perk perk = Perk::NoPerk;
  int amount = 0;
  std::optional<std::string> tag;
  static void fields(auto& self, auto& v) {
    v("path", self.path);
    v("isLeft", self.isLeft);
    v("box", self.box);
    v("perk", self.perk);
    v("amount", self.amount);
    v("tag", self.tag);
  }
  bool operator==(const Entry&) const = default;
};

struct Beat {
  static constexpr std::string_view xmlName = "Beat";
  std::vector<Entry> entries;
  static void fields(auto& self, auto& v) { v("entries", self.entries); }
  bool operator==(const Beat&) const = default;
};

struct Snapshot {
  static constexpr std::string_view xmlName = "Snapshot";
  float x = 0;
  std::vector<std::string> names;
  static void fields(auto& self, auto& v) {
    v("x", self.x);
    v("names", self.names);
  }
  bool operator==(const Snapshot&) const = default;
};

struct Stage {
  static constexpr std::string_view xmlName = "Stage";
  std::string title;
  std::optional<std::string> note;
  std::int64_t stamp = 0;
  double weight = 0;
  std::vector<Beat> beats;
  std::vector<Step> steps;
  std::vector<int> ids;
  std::vector<Beat> spare;
  std::optional<std::vector<int>> extra;
  Snapshot snapshot;
  static void fields(auto& self, auto& v) {
    v("title", self.title);
    v("note", self.note);
    v("stamp", self.stamp);
    v("weight", self.weight);
    v("beats", self.beats);
    v("steps", self.steps);
    v("ids", self.ids);
    v("spare", self.spare);
    v("extra", self.extra);
    v("snapshot", self.snapshot);
  }
  bool operator==(const Stage&) const = default;
};

struct Numbers {
  static constexpr std::string_view xmlName = "Numbers";
  float single = 0;
  std::vector<float> values;
  static void fields(auto& self, auto& v) {
    v("single", self.single);
    v("values", self.values);
  }
};

struct Note {
  static constexpr std::string_view xmlName = "Note";
  std::string text;
  std::optional<std::string> blank;
  static void fields(auto& self, auto& v) {
    v("text", self.text);
    v("blank", self.blank);
  }
};

// A list row carried in attributes, as the local leaderboards store it.
struct Row {
  static constexpr std::string_view xmlName = "Row";
  int score = 0;
  std::string name;
  static void fields(auto& self, auto& v) {
    v.attribute("score", self.score);
    v.attribute("name", self.name);
  }
  bool operator==(const Row&) const = default;
};

// Golden files end with the editor's final newline; the writer ends with the root's end tag.
std::string golden(const std::string& name) {
  std::ifstream in(std::string(DOJO_TEST_DATA_DIR) + "/xml/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

Stage sampleStage() {
  Stage stage;
  stage.title = "Dojo & <Friends>";
  stage.stamp = 1234567890123;
  stage.weight = 0.1;
  Beat two;
  two.entries.push_back({"Enemies/Grunt", true, 1.5f, Perk::Reach, 3, std::nullopt});
  two.entries.push_back({"", false, 0.25f, Perk::NoPerk, 0, std::string("")});
  stage.beats = {two, Beat{}};
  stage.steps = {Step::Knockback, Step::Guarded};
  stage.ids = {0, -7};
  stage.snapshot.x = -2.5f;
  stage.snapshot.names = {"a", ""};
  return stage;
}

TEST(XmlTest, WritesNestedListsEnumsAndAbsentFieldsAsTheGoldenFile) {
  const Stage stage = sampleStage();
  const std::string text = toXml(stage);
  EXPECT_EQ(text, golden("stage.xml"));

  const auto back = fromXml<Stage>(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, stage);
  EXPECT_FALSE(back->note.has_value());
  EXPECT_FALSE(back->beats[0].entries[0].tag.has_value());
  EXPECT_EQ(back->beats[0].entries[1].tag, std::optional<std::string>(""));

  Stage withExtra = stage;
  withExtra.extra = std::vector<int>{};
  const auto extra = fromXml<Stage>(toXml(withExtra));
  ASSERT_TRUE(extra) << extra.error();
  EXPECT_EQ(extra->extra, std::optional<std::vector<int>>(std::vector<int>{}));
}

TEST(XmlTest, WritesFloatsInSchemaFormAsTheGoldenFile) {
  Numbers numbers;
  numbers.single = 0.1f;
  numbers.values = {1e-5f,
                    FLT_MAX,
                    128.0f,
                    -0.0f,
                    std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()};
  const std::string text = toXml(numbers);
  EXPECT_EQ(text, golden("numbers.xml"));

  const auto back = fromXml<Numbers>(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->single, 0.1f);
  ASSERT_EQ(back->values.size(), 6u);
  EXPECT_EQ(back->values[0], 1e-5f);
  EXPECT_EQ(back->values[1], FLT_MAX);
  EXPECT_TRUE(std::signbit(back->values[3]));
  EXPECT_TRUE(std::isinf(back->values[4]));
  EXPECT_TRUE(std::isnan(back->values[5]));
}

TEST(XmlTest, TextWithLineBreaksAndMarkupRoundTrips) {
  Note note;
  note.text = "line one\r\nline two\rthree\nend & <tag> \"quoted\"\ttab";
  note.blank = "   ";
  const std::string text = toXml(note);
  EXPECT_EQ(text, golden("note.xml"));

  const auto back = fromXml<Note>(text);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->text, note.text);
  EXPECT_EQ(back->blank, note.blank);

  Note control;
  control.text =
      "\x01"
      "bell\x07\x1F";
  const std::string controlText = toXml(control);
  EXPECT_NE(controlText.find("<text>&#x1;bell&#x7;&#x1F;</text>"), std::string::npos) << controlText;
  EXPECT_EQ(fromXml<Note>(controlText)->text, control.text);
}

TEST(XmlTest, ReadsUnknownElementsAndMissingFieldsTolerantly) {
  const auto stage = fromXml<Stage>(golden("tolerant.xml"));
  ASSERT_TRUE(stage) << stage.error();
  EXPECT_EQ(stage->title, "kept");
  EXPECT_FALSE(stage->note.has_value());
  EXPECT_EQ(stage->stamp, 0);
  ASSERT_EQ(stage->beats.size(), 1u);
  ASSERT_EQ(stage->beats[0].entries.size(), 2u);
  const Entry& first = stage->beats[0].entries[0];
  EXPECT_EQ(first.path, "Enemies/Brute");
  EXPECT_TRUE(first.isLeft);  // missing: the record's default
  EXPECT_EQ(first.perk, Perk::Health);
  EXPECT_EQ(first.amount, 0);
  EXPECT_EQ(stage->beats[0].entries[1], Entry{});
  EXPECT_EQ(stage->steps, (std::vector<Step>{Step::SwitchSide}));
  EXPECT_EQ(stage->snapshot.x, 4.0f);
  EXPECT_TRUE(stage->snapshot.names.empty());
}

TEST(XmlTest, ReadsTextAndBytesWhateverTheDeclaredEncoding) {
  const std::string body = "<Note><text>caf\xC3\xA9</text></Note>";
  const std::string texts[] = {R"(<?xml version="1.0" encoding="utf-16"?>)" + body,
                               R"(<?xml version="1.0" encoding="iso-8859-1"?>)" + body, "\xEF\xBB\xBF" + body,
                               body};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const auto note = fromXml<Note>(std::as_bytes(std::span(text.data(), text.size())));
    ASSERT_TRUE(note) << note.error();
    EXPECT_EQ(note->text, "caf\xC3\xA9");
  }
}

TEST(XmlTest, AttributeRowsUnderAListRootInBothLayouts) {
  const std::vector<Row> rows = {{120, "Ann \"A\" & co"}, {7, ""}};
  EXPECT_EQ(
      toXmlList("items", rows, {.indent = false}),
      R"(<?xml version="1.0" encoding="utf-8"?><items xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance")"
      R"( xmlns:xsd="http://www.w3.org/2001/XMLSchema"><Row score="120" name="Ann &quot;A&quot; &amp; co" />)"
      R"(<Row score="7" name="" /></items>)");
  const std::string indented = toXmlList("items", rows);
  EXPECT_NE(indented.find("\n  <Row score=\"7\" name=\"\" />\n</items>"), std::string::npos) << indented;

  const auto back = fromXmlList<Row>(indented, "items");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, rows);
  EXPECT_TRUE(fromXmlList<Row>(toXmlList("items", std::vector<Row>{}), "items")->empty());
}

TEST(XmlTest, BadInputFailsWithAMessage) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> messageParts;
  };
  const Case cases[] = {
      {"wrong root", "<Note><text>x</text></Note>", {"root element is <Note>, expected <Stage>"}},
      {"wrong enum name",
       "<Stage><beats><Beat><entries><Entry><perk>Speed</perk></Entry></entries></Beat></beats></Stage>",
       {"Stage/beats/Beat/entries/Entry/perk", "offset 36", "'Speed'"}},
      {"wrong list enum", "<Stage><steps><Step>Jump</Step></steps></Stage>", {"Stage/steps/Step", "'Jump'"}},
      {"number", "<Stage><stamp>12x</stamp></Stage>", {"Stage/stamp", "'12x' is not a 64-bit integer"}},
      {"huge number", "<Stage><ids><int>99999999999999999999</int></ids></Stage>", {"Stage/ids/int"}},
      {"huge float", "<Numbers><single>1E+400</single></Numbers>", {"Numbers/single"}},
      {"bool",
       "<Stage><beats><Beat><entries><Entry><isLeft>yes</isLeft></Entry></entries></Beat></beats></Stage>",
       {"isLeft", "'yes' is not a boolean"}},
      {"malformed", "<Stage><title>x</Stage>", {"malformed XML", "Start-end tags mismatch", "offset 17"}},
      {"not closed", "<Stage><title>", {"malformed XML"}},
      {"empty", "", {"malformed XML", "No document element"}},
      {"not XML", "\x01\x02 hello", {"malformed XML"}},
      {"second root",
       "<Stage><title>a</title></Stage>\n<Stage />",
       {"second root element <Stage> at offset 32"}},
      {"second root of another name", "<Stage /><!-- x --><Note />", {"second root element <Note>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string result =
        c.text.starts_with("<Numbers>") ? fromXml<Numbers>(c.text).error() : fromXml<Stage>(c.text).error();
    ASSERT_FALSE(result.empty());
    for (const std::string& part : c.messageParts) EXPECT_NE(result.find(part), std::string::npos) << result;
  }
  const auto row = fromXmlList<Row>(R"(<items><Row score="many" /></items>)", "items");
  ASSERT_FALSE(row);
  EXPECT_NE(row.error().find("items/Row (offset 7): attribute 'score': 'many' is not a 32-bit integer"),
            std::string::npos)
      << row.error();
}

TEST(XmlTest, SurvivesHostileNesting) {
  std::string deep = "<Stage><title>t</title><junk>";
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  for (int i = 0; i < 200000; ++i) deep += "</a>";
  deep += "</junk></Stage>";
  const auto stage = fromXml<Stage>(deep);
  ASSERT_TRUE(stage) << stage.error();
  EXPECT_EQ(stage->title, "t");

  const std::string unclosed(100000, '<');
  EXPECT_FALSE(fromXml<Stage>(unclosed));
}

}  // namespace
}  // namespace dojo::test
