// The first catalogue as committed under data/: it loads, its sets are clean and in the
// game's own layout, and it plays as a rising sequence of levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/Resources.h"
#include "platform/xml/Xml.h"
#include "session/EnemyKinds.h"
#include "session/LevelCatalog.h"
#include "session/LevelSetCheck.h"
#include "session/LevelSets.h"

namespace dojo::session {
namespace {

// Loads the catalogue anew for each test, and the tests then fetch the enemy and chunk sets it
// names through the helpers. When loading fails, the fatal assertion in SetUp keeps the test body
// from running on an empty catalogue.
class Catalog : public testing::Test {
 protected:
  void SetUp() override {
    auto loaded = loadLevelCatalog(resources);
    ASSERT_TRUE(loaded) << loaded.error();
    catalog = std::move(loaded.value());
  }

  EnemySet enemySet(const std::string& file) {
    auto set = loadEnemySet(file, resources);
    // A fatal assertion can't be used in a function that returns a value, so a failed load is
    // recorded here and the caller goes on with an empty set. Its loops over mob levels then do
    // nothing, but the test still fails.
    EXPECT_TRUE(set) << set.error();
    return set ? set.value() : EnemySet{};
  }
  ChunkSet chunkSet(const std::string& file) {
    auto set = loadChunkSet(file, resources);
    EXPECT_TRUE(set) << set.error();
    return set ? set.value() : ChunkSet{};
  }

  // Mean enemies per beat over the chunks the sequence plays, each mob level's chunks equally likely.
  static double density(const EnemySet& set, const ChunkSet& chunks) {
    double sum = 0;
    // An id that is repeated in the sequence counts each time. With tier 0 at 0.5 enemies per beat
    // and tier 1 at 1.0, the sequence 0, 0, 1 gives (0.5 + 0.5 + 1.0) / 3, about 0.67.
    for (int id : chunks.difficultySequence) {
      for (const MobLevel& level : set.mobLevels) {
        if (level.difficultyId != id) continue;
        double levelSum = 0;
        for (const Chunk& chunk : level.chunks) {
          std::size_t entries = 0;
          for (const BeatSpawn& beat : chunk.beatSpawns) entries += beat.entries.size();
          // Each chunk is reduced to its own rate first, so a long chunk weighs no more than a
          // short one: 6 entries over 8 beats give 0.75. The casts prevent integer division.
          levelSum += double(entries) / double(chunk.beatSpawns.size());
        }
        sum += levelSum / double(level.chunks.size());
      }
    }
    // The divisor is the whole sequence, so an id that no mob level carries adds nothing and
    // lowers the mean.
    return sum / double(chunks.difficultySequence.size());
  }

  platform::Resources resources{{DOJO_SOURCE_DATA_DIR}};
  LevelCatalog catalog;
};

TEST_F(Catalog, SixLevelsFromSlowToFastWithRisingRewardsAndRanks) {
  // Fatal, because front() and back() below need a catalogue that isn't empty.
  ASSERT_GE(catalog.levels.size(), 6u);
  EXPECT_EQ(catalog.levels.front().requiredRank, 0);
  EXPECT_NEAR(catalog.levels.front().bpm, 90, 5);
  // The fastest song stays inside the beat tracker's 80-160 bpm so a custom import of it agrees.
  EXPECT_GE(catalog.levels.back().bpm, 150);
  EXPECT_LE(catalog.levels.back().bpm, 160);
  for (std::size_t i = 0; i < catalog.levels.size(); ++i) {
    const CatalogLevel& level = catalog.levels[i];
    SCOPED_TRACE(level.levelName);
    // Number and name both follow from the position: the third entry must have number 3 and be
    // called "Level3". Inserting or reordering levels therefore means renumbering those after
    // them.
    EXPECT_EQ(level.number, int(i + 1));
    EXPECT_EQ(level.levelName, "Level" + std::to_string(i + 1));
    EXPECT_FALSE(level.title.empty());
    EXPECT_FALSE(level.leaderboardName.empty());
    EXPECT_GE(level.songSeconds(), 120);
    EXPECT_LE(level.songSeconds(), 180);
    EXPECT_GE(level.song.swing, 0);
    EXPECT_LE(level.song.swing, 0.3f);
    EXPECT_GT(level.expReward, 0);
    // The first level has no predecessor to be compared with.
    if (i == 0) continue;
    const CatalogLevel& before = catalog.levels[i - 1];
    EXPECT_GT(level.bpm, before.bpm);
    EXPECT_GT(level.expReward, before.expReward);
    EXPECT_GT(level.requiredRank, before.requiredRank);
    // Only neighbours are compared, so a seed may return later in the catalogue.
    EXPECT_NE(level.song.seed, before.song.seed);
    // The lookup goes in by level name but answers with the leaderboard name of the level that
    // follows.
    EXPECT_EQ(catalog.nextLevelKey(before.levelName), level.leaderboardName);
  }
  EXPECT_EQ(catalog.nextLevelKey(catalog.levels.back().levelName), "");
  EXPECT_EQ(catalog.nextLevelKey("NoSuchLevel"), "");
}

TEST_F(Catalog, EverySetLoadsWithoutProblemsAndIsInTheGameLayout) {
  for (const CatalogLevel& level : catalog.levels) {
    // The normal and the hard enemy set share one chunk set, so it is checked against each of them
    // in the inner loop.
    const ChunkSet chunks = chunkSet(level.chunkSetFile);
    for (const std::string& file : {level.enemySetFile, level.enemySetFileHard}) {
      SCOPED_TRACE(file);
      const EnemySet set = enemySet(file);
      // The problems are joined into one string so that a failure prints them all at once.
      std::string problems;
      for (const auto& p : checkEnemySet(set)) problems += p.text() + "\n";
      for (const auto& p : checkChunkSet(chunks, set)) problems += p.text() + "\n";
      EXPECT_EQ(problems, "");
      // Written by hand or by a tool, a committed set reads back to the very same text.
      const auto text = resources.loadText(levelSetResourcePath(file));
      ASSERT_TRUE(text);
      // The comparison is exact, so an edit by hand must also keep the writer's layout, field
      // order and number forms, not just the values.
      EXPECT_EQ(platform::toXml(set), *text);
    }
    EXPECT_EQ(platform::toXml(chunks), *resources.loadText(levelSetResourcePath(level.chunkSetFile)));
  }
}

TEST_F(Catalog, ChunksArePlayable) {
  for (const CatalogLevel& level : catalog.levels) {
    for (const std::string& file : {level.enemySetFile, level.enemySetFileHard}) {
      SCOPED_TRACE(file);
      for (const MobLevel& mobLevel : enemySet(file).mobLevels) {
        for (const Chunk& chunk : mobLevel.chunks) {
          EXPECT_GE(chunk.beatSpawns.size(), 8u);
          EXPECT_LE(chunk.beatSpawns.size(), 16u);
          // A set of bool can hold at most two members, so a size of 2 means that both left and
          // right occurred in the chunk.
          std::set<bool> sides;
          std::size_t empty = 0;
          for (const BeatSpawn& beat : chunk.beatSpawns) {
            EXPECT_LE(beat.entries.size(), 2u);
            if (beat.entries.size() == 2) {
              // Two enemies may share a beat only when they come from opposite sides.
              EXPECT_NE(beat.entries[0].isLeft, beat.entries[1].isLeft);
            }
            empty += beat.entries.empty();
            for (const SpawnEntry& entry : beat.entries) {
              sides.insert(entry.isLeft);
              if (entry.kind() == "Miniboss") {
                EXPECT_EQ(beat.entries.size(), 1u) << "a miniboss fights alone";
              }
              EXPECT_TRUE(entry.spawnId.empty());
              EXPECT_GT(entry.boxForward, 0);
            }
          }
          EXPECT_EQ(sides.size(), 2u) << "enemies come from both sides";
          // Multiplying avoids the rounding of an integer quarter. A chunk of 10 beats needs 3
          // resting beats, since 2 * 4 is below 10, whereas 10 / 4 would ask for only 2.
          EXPECT_GE(empty * 4, chunk.beatSpawns.size()) << "at least a quarter of the beats rest";
        }
      }
    }
  }
}

TEST_F(Catalog, DifficultyRisesAndTheLaterLevelsUseEveryKind) {
  // Starting at zero also requires the first level to have some enemies.
  double previous = 0;
  for (const CatalogLevel& level : catalog.levels) {
    SCOPED_TRACE(level.levelName);
    const ChunkSet chunks = chunkSet(level.chunkSetFile);
    const EnemySet normal = enemySet(level.enemySetFile);
    const EnemySet hard = enemySet(level.enemySetFileHard);
    const double normalDensity = density(normal, chunks);
    EXPECT_GT(normalDensity, previous);
    // The hard set is measured against the normal set of the same level; hard sets aren't compared
    // from one level to the next.
    EXPECT_GT(density(hard, chunks), normalDensity);
    previous = normalDensity;
    // Each sequence starts on its easiest tier and climbs.
    const auto& sequence = chunks.difficultySequence;
    EXPECT_EQ(sequence.front(), 0);
    // Tier 0 must come first and some harder tier must follow somewhere. The order between them
    // isn't checked.
    EXPECT_LT(sequence.front(), *std::max_element(sequence.begin(), sequence.end()));
  }

  const CatalogLevel& last = catalog.levels.back();
  // Each of the two sets must show the full variety by itself, so a kind missing from the hard set
  // isn't made up for by the normal one.
  for (const std::string& file : {last.enemySetFile, last.enemySetFileHard}) {
    SCOPED_TRACE(file);
    std::set<std::string> kinds;
    std::set<EnemyBonus> bonuses;
    bool blastbeat = false;
    for (const MobLevel& mobLevel : enemySet(file).mobLevels) {
      // One blastbeat mob level anywhere in the set is enough.
      blastbeat |= mobLevel.isBlastbeat;
      for (const Chunk& chunk : mobLevel.chunks) {
        for (const BeatSpawn& beat : chunk.beatSpawns) {
          for (const SpawnEntry& entry : beat.entries) {
            kinds.insert(std::string(entry.kind()));
            if (entry.bonusType != EnemyBonus::NoBonus) {
              bonuses.insert(entry.bonusType);
              EXPECT_GT(entry.bonusAmount, 0);
            }
          }
        }
      }
    }
    // Adding an entry to enemyKinds makes this fail until both sets of the last level use the new
    // kind.
    for (const EnemyKind& kind : enemyKinds) EXPECT_TRUE(kinds.count(std::string(kind.kind))) << kind.kind;
    EXPECT_GE(bonuses.size(), 3u);
    EXPECT_TRUE(blastbeat);
  }
}

TEST(LevelCatalog, RefusesCatalogsTheGameCouldNotPlay) {
  const CatalogLevel good{.number = 1,
                          .levelName = "Level1",
                          .bpm = 92,
                          .song = {.name = "level1_song"},
                          .enemySetFile = "a.xml",
                          .enemySetFileHard = "b.xml",
                          .chunkSetFile = "c.xml"};
  // The untouched catalogue must parse first; otherwise the cases below could be refused for a
  // reason other than the one field they spoil.
  ASSERT_TRUE(parseLevelCatalog(platform::toXml(LevelCatalog{.levels = {good}})));

  const std::vector<std::pair<const char*, void (*)(LevelCatalog&)>> cases{
      {"no levels", [](LevelCatalog& c) { c.levels.clear(); }},
      {"no name", [](LevelCatalog& c) { c.levels[0].levelName.clear(); }},
      {"no hard set", [](LevelCatalog& c) { c.levels[0].enemySetFileHard.clear(); }},
      {"no song", [](LevelCatalog& c) { c.levels[0].song.name.clear(); }},
      {"tempo 0", [](LevelCatalog& c) { c.levels[0].bpm = 0; }},
      {"tempo 200", [](LevelCatalog& c) { c.levels[0].bpm = 200; }},
      {"no bars", [](LevelCatalog& c) { c.levels[0].song.bars = 0; }},
      {"seed beyond 32 bits", [](LevelCatalog& c) { c.levels[0].song.seed = std::int64_t{1} << 32; }},
      {"negative seed", [](LevelCatalog& c) { c.levels[0].song.seed = -1; }},
      {"repeated name", [](LevelCatalog& c) { c.levels.push_back(c.levels[0]); }},
  };
  for (const auto& [name, spoil] : cases) {
    // Every case starts from a new copy, so the damage done by one doesn't carry over to the next.
    LevelCatalog catalog{.levels = {good}};
    spoil(catalog);
    const auto parsed = parseLevelCatalog(platform::toXml(catalog));
    EXPECT_FALSE(parsed) << name;
    EXPECT_NE(parsed.error().find("level catalogue"), std::string::npos) << name;
  }
  EXPECT_FALSE(parseLevelCatalog("<LevelCatalog><levels>"));
}

// Four difficulties share two files: Practice and Normal take the ordinary set, Hard and Expert
// the hard one.
TEST(LevelCatalog, ChoosesTheEnemySetByDifficulty) {
  const CatalogLevel level{.enemySetFile = "normal.xml", .enemySetFileHard = "hard.xml"};
  EXPECT_EQ(level.enemySetFileFor(Difficulty::Practice), "normal.xml");
  EXPECT_EQ(level.enemySetFileFor(Difficulty::Normal), "normal.xml");
  EXPECT_EQ(level.enemySetFileFor(Difficulty::Hard), "hard.xml");
  EXPECT_EQ(level.enemySetFileFor(Difficulty::Expert), "hard.xml");
}

}  // namespace
}  // namespace dojo::session
