/*
 * Exercises parsing, loading, writing and saving of enemy sets and chunk sets, and the small
 * queries on SpawnEntry and MobLevel. The parse tests work on text in memory, while the
 * LevelSetFiles fixture puts files into a LevelSets folder and loads them through Resources, which
 * brings in name mapping, text encoding and the size limit. The save and template tests write into
 * a temporary folder and parse the file again. Most comparisons use whole records, so a field that
 * is lost on the way shows up as a difference.
 */
#include "session/LevelSets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/helpers/Log.h"
#include "platform/helpers/Random.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolders.h"
#include "platform/storage/Resources.h"
#include "platform/xml/Xml.h"
#include "support/TempFolder.h"

namespace dojo::session {
namespace {

using platform::test::TempFolder;

// Declares utf-16 although the text is made of single-byte characters, so parsing must not take
// the declaration at its word. The root element is left open: each text that starts with this has
// to close EnemySet itself.
constexpr std::string_view declaration =
    "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
    "<EnemySet xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";

TEST(LevelSets, ResourcePathIsTheFileNameUpToItsFirstDot) {
  // The cut is at the first dot, not the last: "abc.def.xml" becomes "abc", not "abc.def". A name
  // without a dot is kept whole.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"abc.def.xml", "LevelSets/abc"}, {"level3.xml", "LevelSets/level3"},
      {"level3", "LevelSets/level3"},   {"", "LevelSets/"},
      {".xml", "LevelSets/"},
  };
  for (const auto& [fileName, resource] : cases)
    EXPECT_EQ(levelSetResourcePath(fileName), resource) << fileName;
}

TEST(LevelSets, MissingFieldsTakeTheDefaultsOfANewRecord) {
  const auto set =
      parseEnemySet(std::string(declaration) +
                    "<mobLevels><MobLevel><difficultyId>3</difficultyId><chunks><Chunk><beatSpawns>"
                    "<BeatSpawn><entries><SpawnEntry><boxBack>2.5</boxBack></SpawnEntry></entries>"
                    "</BeatSpawn><BeatSpawn /></beatSpawns></Chunk></chunks></MobLevel>"
                    "<MobLevel /></mobLevels></EnemySet>");
  ASSERT_TRUE(set) << set.error();
  ASSERT_EQ(set->mobLevels.size(), 2u);
  const MobLevel& level = set->mobLevels[0];
  EXPECT_EQ(level.difficultyId, 3);
  EXPECT_FALSE(level.isBlastbeat);
  EXPECT_EQ(level.minMagnitude, 0);
  ASSERT_EQ(level.chunks.size(), 1u);
  ASSERT_EQ(level.chunks[0].beatSpawns.size(), 2u);
  EXPECT_TRUE(level.chunks[0].beatSpawns[1].entries.empty());
  ASSERT_EQ(level.chunks[0].beatSpawns[0].entries.size(), 1u);
  // Only boxBack was in the text, so equality with a record that sets only boxBack proves that the
  // other fields kept their defaults.
  EXPECT_EQ(level.chunks[0].beatSpawns[0].entries[0], (SpawnEntry{.boxBack = 2.5f}));
  EXPECT_TRUE(level.chunks[0].beatSpawns[0].entries[0].isLeft);
  EXPECT_EQ(set->mobLevels[1], MobLevel{});
}

TEST(LevelSets, ASetSurvivesWritingAndParsing) {
  // The values are picked to be easy to lose. 0.1f has no exact binary form and needs enough
  // digits to come back equal, and spawnId holds markup characters, quotes and a line break that
  // must be escaped.
  SpawnEntry entry{.path = "Enemies/Brute_armor",
                   .isLeft = false,
                   .boxForward = 1.25f,
                   .boxBack = 0.1f,
                   .bonusType = EnemyBonus::ScytheBonus,
                   .bonusAmount = 6,
                   .spawnId = "a <&> \"b\"\nc"};
  const BeatSpawn beat{.entries = {entry, SpawnEntry{}}};
  // Parsing does not judge the values: the negative id here is read back unchanged, although
  // checkEnemySet reports one as a problem. The empty chunk and the default level check that
  // elements without content are not dropped.
  EnemySet set{.mobLevels = {MobLevel{.isBlastbeat = true,
                                      .minMagnitude = -0.5f,
                                      .maxMagnitude = 3e-7f,
                                      .difficultyId = -2,
                                      .chunks = {Chunk{.beatSpawns = {beat, BeatSpawn{}, beat}}, Chunk{}}},
                             MobLevel{}}};
  const auto back = parseEnemySet(platform::toXml(set));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, set);

  // Repeated and negative ids must keep their places, since the order is the content of a
  // sequence.
  const ChunkSet chunks{.difficultySequence = {0, 0, 2, -1, 7}};
  const auto chunksBack = parseChunkSet(platform::toXml(chunks));
  ASSERT_TRUE(chunksBack) << chunksBack.error();
  EXPECT_EQ(*chunksBack, chunks);
}

TEST(LevelSets, MalformedTextsAndWrongValuesFailWithAMessage) {
  // Besides broken XML, these cover a wrong root element, text where a number belongs and a
  // bonusType that names no known value. A wrong value fails the whole parse instead of falling
  // back to the default.
  const std::vector<std::string> texts{
      "",
      "<EnemySet><mobLevels>",
      "<ChunkSet />",
      std::string(declaration) +
          "<mobLevels><MobLevel><difficultyId>two</difficultyId></MobLevel></mobLevels></EnemySet>",
      std::string(declaration) +
          "<mobLevels><MobLevel><chunks><Chunk><beatSpawns><BeatSpawn><entries><SpawnEntry>"
          "<bonusType>GoldBonus</bonusType></SpawnEntry></entries></BeatSpawn></beatSpawns></Chunk></chunks>"
          "</MobLevel></mobLevels></EnemySet>",
  };
  for (const std::string& text : texts) {
    const auto set = parseEnemySet(text);
    EXPECT_FALSE(set) << text;
    EXPECT_FALSE(set.error().empty()) << text;
  }
  // A fraction is refused, not cut down to 1.
  EXPECT_FALSE(parseChunkSet("<ChunkSet><difficultySequence><int>1.5</int></difficultySequence></ChunkSet>"));
}

TEST(SpawnEntry, KindIsTheLastPathComponent) {
  // The kind is what follows the last slash, so "a/b/Miniboss" gives "Miniboss", and a path
  // without a slash is the kind itself.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Enemies/Grunt_armor", "Grunt_armor"},
      {"Grunt", "Grunt"},
      {"a/b/Miniboss", "Miniboss"},
      {"Enemies/", ""},
      {"", ""},
      {"/Raider", "Raider"},
  };
  for (const auto& [path, kind] : cases) EXPECT_EQ(SpawnEntry{.path = path}.kind(), kind) << path;
}

TEST(MobLevel, ContainsIncludesBothEndsOfTheBand) {
  const MobLevel level{.minMagnitude = 0.2f, .maxMagnitude = 0.6f};
  // 0.19999 and 0.60001 lie just outside the band, so a comparison with a generous tolerance would
  // fail here.
  const std::vector<std::pair<float, bool>> cases{{0.2f, true},      {0.6f, true},      {0.4f, true},
                                                  {0.19999f, false}, {0.60001f, false}, {-1, false}};
  for (const auto& [magnitude, inside] : cases) EXPECT_EQ(level.contains(magnitude), inside) << magnitude;
}

TEST(MobLevel, RandomChunkDrawsEveryChunkFromTheSharedGenerator) {
  MobLevel level;
  // Chunk i gets i + 1 beats, so the beat count of a drawn chunk tells which of the four it was.
  for (int i = 0; i < 4; ++i)
    level.chunks.push_back(Chunk{.beatSpawns = std::vector<BeatSpawn>(std::size_t(i + 1))});

  auto draws = [&] {
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 200; ++i) {
      const auto chunk = level.randomChunk();
      // A failed draw yields an empty list. Two empty lists would pass the comparison of the two
      // runs, but the check that all four sizes were seen then fails.
      if (!chunk) return std::vector<std::size_t>{};
      sizes.push_back(chunk->beatSpawns.size());
    }
    return sizes;
  };
  platform::Random::seedShared(42);
  const auto first = draws();
  // Seeding again with the same number must repeat the whole series, which holds only if each draw
  // comes from the shared generator.
  platform::Random::seedShared(42);
  EXPECT_EQ(draws(), first);
  const std::set<std::size_t> seen(first.begin(), first.end());
  EXPECT_EQ(seen, (std::set<std::size_t>{1, 2, 3, 4}));

  // A generator passed in by the caller with the same seed must pick the same first chunk as the
  // shared one did.
  platform::Random own(42);
  platform::Random::seedShared(42);
  EXPECT_EQ(level.randomChunk(own)->beatSpawns.size(), first.front());

  // A level without chunks has nothing to draw and returns no chunk.
  EXPECT_FALSE(MobLevel{}.randomChunk());
}

class LevelSetFiles : public testing::Test {
 protected:
  // ASSERT_TRUE needs a function that returns void. When it fails it leaves only this helper: the
  // test is marked as failed but runs on.
  void write(const std::string& name, std::string_view text) {
    std::filesystem::create_directories(folder / "LevelSets");
    ASSERT_TRUE(platform::AtomicFile::writeText(folder / "LevelSets" / name, text));
  }
  // Must be declared before resources, whose initializer uses its path. Members are built in the
  // order of their declaration.
  TempFolder folder;
  platform::Resources resources{{folder.path()}};
};

TEST_F(LevelSetFiles, LoadsBothSetsByFileName) {
  write("abc.xml", platform::toXml(enemySetTemplate()));
  write("seq.xml", platform::toXml(chunkSetTemplate()));
  // The file on disk is abc.xml. "abc.def.xml" is cut at its first dot to LevelSets/abc, so it
  // finds the same file.
  const auto set = loadEnemySet("abc.def.xml", resources);
  ASSERT_TRUE(set) << set.error();
  EXPECT_EQ(*set, enemySetTemplate());
  const auto chunks = loadChunkSet("seq.xml", resources);
  ASSERT_TRUE(chunks) << chunks.error();
  EXPECT_EQ(*chunks, chunkSetTemplate());
}

TEST_F(LevelSetFiles, AMissingEnemySetLogsNotLoad) {
  // Capturing has to start before the load, or the message would not be there to look for.
  platform::log::startCapture();
  EXPECT_FALSE(loadEnemySet("nothere.xml", resources));
  EXPECT_TRUE(platform::log::capturedContains("Not Load:LevelSets/nothere"));
  EXPECT_FALSE(loadChunkSet("nothere.xml", resources));
  platform::log::stopCapture();
}

TEST_F(LevelSetFiles, AMalformedSetFailsNamingItsResource) {
  write("broken.xml", "<EnemySet><mobLevels><MobLevel>");
  // This file is well-formed XML with the wrong root, so it fails later than the one that is cut
  // off.
  write("wrong.xml", platform::toXml(chunkSetTemplate()));
  const auto broken = loadEnemySet("broken.xml", resources);
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.error().find("LevelSets/broken"), std::string::npos) << broken.error();
  const auto wrong = loadEnemySet("wrong.xml", resources);
  ASSERT_FALSE(wrong);
  // The message must name the root that was found, which points to a mix-up of the two kinds of
  // set.
  EXPECT_NE(wrong.error().find("<ChunkSet>"), std::string::npos) << wrong.error();
}

// UTF-8 to UTF-16 code units, surrogate pairs above the basic plane; the text is well formed.
std::u16string utf16Of(std::string_view utf8) {
  std::u16string out;
  // No increment in the loop head: i moves on by the length of each sequence, so it always stands
  // on a lead byte.
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask drops the length bits of the lead byte: 0x1F for two bytes, 0x0F for three and 0x07
    // for four. For U+00E9, stored as C3 A9, the lead leaves 3, and 3 << 6 joined with 0x29 gives
    // 0xE9.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += length;
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // The value above 0x10000 is split into two halves of ten bits. U+1F941 leaves 0xF941, whose
      // upper part 0x3E gives 0xD83E and whose lower part 0x141 gives 0xDD41.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

// Writes each code unit as two bytes in the order asked for, whatever the byte order of the
// machine.
std::string utf16Bytes(std::string_view utf8, bool bigEndian, bool byteOrderMark) {
  std::u16string units = utf16Of(utf8);
  // The mark goes in as a code unit, so it follows the chosen order: FF FE for little endian and
  // FE FF for big endian.
  if (byteOrderMark) units.insert(units.begin(), u'\uFEFF');
  std::string bytes;
  for (char16_t unit : units) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// What editors save: our UTF-8 files, older files that declare UTF-16 over UTF-8 text, and
// real UTF-16 in both byte orders once an editor honours that declaration.
TEST_F(LevelSetFiles, ReadsUtf8AndUtf16FilesUnderEitherDeclaration) {
  EnemySet set = enemySetTemplate();
  // The three characters beyond ASCII take two, three and four bytes in UTF-8, and the last needs
  // a surrogate pair in UTF-16, so each branch of utf16Of is used.
  set.mobLevels[0].chunks[0].beatSpawns[0].entries[0].spawnId = "caf\u00e9 \u2192 \U0001F941";
  const std::string written = platform::toXml(set);
  ASSERT_TRUE(written.starts_with(R"(<?xml version="1.0" encoding="utf-8"?>)")) << written.substr(0, 60);
  std::string declaredUtf16 = written;
  // Replaces the five characters of "utf-8" in the declaration. The check above made sure that the
  // text starts with it, so the first match is the right one.
  declaredUtf16.replace(declaredUtf16.find("utf-8"), 5, "utf-16");

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The bytes decide, not the declaration: each encoding also appears under a declaration that
  // does not fit it. Without a mark, the leading "<" still gives the order away, as 3C 00 or 00
  // 3C.
  const Case cases[] = {
      {"UTF-8 declared utf-8", written},
      {"UTF-8 declared utf-16", declaredUtf16},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + written},
      {"UTF-16LE with a byte-order mark", utf16Bytes(declaredUtf16, false, true)},
      {"UTF-16BE with a byte-order mark", utf16Bytes(declaredUtf16, true, true)},
      {"UTF-16LE declared utf-8", utf16Bytes(written, false, true)},
      {"UTF-16LE without a mark", utf16Bytes(declaredUtf16, false, false)},
      {"UTF-16BE without a mark", utf16Bytes(declaredUtf16, true, false)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write("encoded.xml", c.bytes);
    const auto loaded = loadEnemySet("encoded.xml", resources);
    ASSERT_TRUE(loaded) << loaded.error();
    EXPECT_EQ(*loaded, set);
  }
}

TEST_F(LevelSetFiles, ASetAboveTheSizeCapIsRefusedUnread) {
  write("huge.xml", "");
  // Grows the empty file to 50 MiB without writing that much from memory. The content is no XML
  // either, so the message checked below shows that the size was the reason for refusing it.
  std::filesystem::resize_file(folder / "LevelSets" / "huge.xml", (std::uintmax_t{50} << 20));
  const auto huge = loadEnemySet("huge.xml", resources);
  ASSERT_FALSE(huge);
  EXPECT_NE(huge.error().find("huge.xml is larger than the limit of 32 MiB"), std::string::npos)
      << huge.error();
}

TEST(LevelSets, SaveWritesBelowTheDataFolderAndRefusesPathsThatLeaveIt) {
  TempFolder folder;
  // The data folder lies one level inside the temporary folder, so that "../evil.xml" would land
  // in a place the test can look at and clean up.
  const platform::DataFolders folders{.gameData = folder / "data", .persistentData = folder / "cache"};
  const EnemySet set = enemySetTemplate();

  // Nothing here creates data/sets, so saving has to make the folders it needs.
  ASSERT_TRUE(saveEnemySet(set, "sets/mine.xml", folders));
  const auto text = platform::AtomicFile::readText(folder / "data" / "sets" / "mine.xml");
  ASSERT_TRUE(text) << text.error();
  EXPECT_EQ(*parseEnemySet(*text), set);

  platform::log::startCapture();
  // Covers absolute paths, steps upwards at the start and in the middle, an empty component and
  // backslashes as separators. "sets/../../evil.xml" first goes down, so looking at the start of
  // the path alone would not catch it.
  for (const std::string path : {"", "/tmp/evil.xml", "../evil.xml", "sets/../../evil.xml", "sets//x.xml",
                                 "..", "sets\\..\\evil.xml"}) {
    EXPECT_FALSE(saveEnemySet(set, path, folders)) << path;
  }
  platform::log::stopCapture();
  // Both "../evil.xml" and "sets/../../evil.xml" would resolve to this file.
  EXPECT_FALSE(std::filesystem::exists(folder / "evil.xml"));
  EXPECT_FALSE(std::filesystem::exists("/tmp/evil.xml"));
}

TEST(LevelSets, TemplatesAreWrittenAsDescribedAndParseBack) {
  TempFolder folder;
  ASSERT_TRUE(writeEnemySetTemplate(folder / "enemy.xml"));
  ASSERT_TRUE(writeChunkSetTemplate(folder / "chunk.xml"));

  const auto set = parseEnemySet(*platform::AtomicFile::readText(folder / "enemy.xml"));
  ASSERT_TRUE(set) << set.error();
  ASSERT_EQ(set->mobLevels.size(), 5u);
  for (int id = 0; id < 5; ++id) {
    const MobLevel& level = set->mobLevels[std::size_t(id)];
    EXPECT_EQ(level.difficultyId, id);
    EXPECT_FALSE(level.isBlastbeat);
    EXPECT_EQ(level.maxMagnitude, 0);
    ASSERT_EQ(level.chunks.size(), 3u);
    for (int j = 0; j < 3; ++j) {
      // The trailing space is part of the template text: the first path reads "Mob Level0 Chunk0
      // PATH (left)".
      const std::string path = "Mob Level" + std::to_string(id) + " Chunk" + std::to_string(j) + " PATH ";
      const BeatSpawn expected{.entries = {SpawnEntry{.path = path + "(left)", .isLeft = true},
                                           SpawnEntry{.path = path + "(right)", .isLeft = false}}};
      // Each chunk holds the same beat three times, with one entry for each side.
      EXPECT_EQ(level.chunks[std::size_t(j)].beatSpawns, std::vector<BeatSpawn>(3, expected));
    }
  }

  const auto chunks = parseChunkSet(*platform::AtomicFile::readText(folder / "chunk.xml"));
  ASSERT_TRUE(chunks) << chunks.error();
  EXPECT_EQ(chunks->difficultySequence, (std::vector<int>{0, 0, 0, 0, 2, 1, 2, 0, 0}));

  // The parent folders do not exist, and the template writer must fail instead of creating them.
  EXPECT_FALSE(writeChunkSetTemplate(folder / "no" / "such" / "folder.xml"));
}

}  // namespace
}  // namespace dojo::session
