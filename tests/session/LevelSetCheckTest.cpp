/*
 * Checks the level-set checker against an enemy set built to have no problems. soundSet builds
 * that set, each case in the fault table spoils one part of a fresh one, and joined flattens the
 * reported problems so that their wording can be matched. checkEnemySet and checkChunkSet take
 * records, while checkLevelSet takes XML text, names the set type it found and fails on text that
 * is no set. Positions in the messages count from one, whereas the code that spoils a set indexes
 * from zero.
 */
#include "session/LevelSetCheck.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/xml/Xml.h"
#include "session/ChunkSet.h"
#include "session/EnemyKinds.h"
#include "session/EnemySet.h"

namespace dojo::session {
namespace {

// The folder is part of a sound path: the bare path "Ninja" in the fault table is expected to be
// reported.
SpawnEntry enemy(std::string kind, bool left = true) {
  return SpawnEntry{.path = "Enemies/" + kind, .isLeft = left};
}

// Gives each entry a beat of its own, so entry i of the argument ends up at
// beatSpawns[i].entries[0], which is how the fault cases address it. The rest beat comes last and
// has no entries to spoil.
Chunk chunkOf(std::vector<SpawnEntry> entries) {
  Chunk chunk;
  for (auto& entry : entries) chunk.beatSpawns.push_back(BeatSpawn{.entries = {std::move(entry)}});
  chunk.beatSpawns.emplace_back();  // a rest beat is no problem
  return chunk;
}

// The first level has one beat for each of enemyKinds, the second a single Grunt. The fault cases
// reach up to beatSpawns[2].entries[0] of the first level, so enemyKinds must hold at least three
// kinds. The sequence tests rely on the ids being 0 and 1.
EnemySet soundSet() {
  EnemySet set;
  std::vector<SpawnEntry> everyKind;
  for (const EnemyKind& kind : enemyKinds) everyKind.push_back(enemy(std::string(kind.kind)));
  set.mobLevels.push_back(MobLevel{.difficultyId = 0, .chunks = {chunkOf(everyKind)}});
  // Both ends of this band are 1, so raising minMagnitude alone to 2.5 is enough to invert it.
  set.mobLevels.push_back(MobLevel{
      .minMagnitude = 1, .maxMagnitude = 1, .difficultyId = 1, .chunks = {chunkOf({enemy("Grunt", false)})}});
  return set;
}

std::string joined(const std::vector<LevelSetProblem>& problems) {
  std::string text;
  for (const auto& problem : problems) text += problem.text() + "\n";
  return text;
}

TEST(LevelSetCheck, ASoundSetWithEveryKindHasNoProblems) {
  // Comparing the joined text instead of a count makes a failure print the problems themselves.
  EXPECT_EQ(joined(checkEnemySet(soundSet())), "");
  EXPECT_EQ(joined(checkChunkSet(ChunkSet{.difficultySequence = {0, 1, 0}}, soundSet())), "");
}

TEST(LevelSetCheck, ReportsEachFaultWhereItStands) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*spoil)(EnemySet&);
    std::string expected;
  };
  const std::vector<Case> cases{
      {"unknown kind",
       [](EnemySet& s) { s.mobLevels[1].chunks[0].beatSpawns[0].entries[0].path = "Enemies/grunt"; },
       "mob level 2 (difficultyId 1), chunk 1, beat 1, entry 1: unknown enemy kind \"grunt\" (path "
       "\"Enemies/grunt\")"},
      {"kind without folder",
       [](EnemySet& s) { s.mobLevels[0].chunks[0].beatSpawns[2].entries[0].path = "Ninja"; },
       "mob level 1 (difficultyId 0), chunk 1, beat 3, entry 1: unknown enemy kind \"Ninja\": spawns no "
       "enemy"},
      {"path ending in a slash",
       [](EnemySet& s) { s.mobLevels[0].chunks[0].beatSpawns[0].entries[0].path = "Enemies/"; },
       "beat 1, entry 1: unknown enemy kind \"\""},
      {"empty path", [](EnemySet& s) { s.mobLevels[0].chunks[0].beatSpawns[1].entries[0].path.clear(); },
       "mob level 1 (difficultyId 0), chunk 1, beat 2, entry 1: empty path: spawns no enemy"},
      {"empty chunk", [](EnemySet& s) { s.mobLevels[1].chunks.push_back(Chunk{}); },
       "mob level 2 (difficultyId 1), chunk 2: empty chunk"},
      {"no chunks", [](EnemySet& s) { s.mobLevels[1].chunks.clear(); },
       "mob level 2 (difficultyId 1): the mob level has no chunks"},
      {"duplicate id", [](EnemySet& s) { s.mobLevels[1].difficultyId = 0; },
       "mob level 2 (difficultyId 0): duplicate difficultyId: mob level 1 has it too"},
      {"inverted band", [](EnemySet& s) { s.mobLevels[1].minMagnitude = 2.5f; },
       "mob level 2 (difficultyId 1): minMagnitude 2.5 is above maxMagnitude 1"},
      {"no mob levels", [](EnemySet& s) { s.mobLevels.clear(); }, "the enemy set has no mob levels"},
      {"NaN magnitude",
       [](EnemySet& s) { s.mobLevels[1].minMagnitude = std::numeric_limits<float>::quiet_NaN(); },
       "mob level 2 (difficultyId 1): minMagnitude NaN is not a finite number: no loudness falls in the "
       "band"},
      {"infinite magnitude",
       [](EnemySet& s) { s.mobLevels[0].maxMagnitude = std::numeric_limits<float>::infinity(); },
       "mob level 1 (difficultyId 0): maxMagnitude INF is not a finite number"},
      {"infinite band inverted",
       [](EnemySet& s) { s.mobLevels[1].minMagnitude = std::numeric_limits<float>::infinity(); },
       "minMagnitude INF is not a finite number"},
      {"negative id", [](EnemySet& s) { s.mobLevels[1].difficultyId = -1; },
       "mob level 2 (difficultyId -1): negative difficultyId"},
      {"negative forward gap",
       [](EnemySet& s) { s.mobLevels[1].chunks[0].beatSpawns[0].entries[0].boxForward = -0.5f; },
       "mob level 2 (difficultyId 1), chunk 1, beat 1, entry 1: boxForward -0.5 is negative"},
      {"infinite forward gap",
       [](EnemySet& s) {
         // beatSpawns[1] is beat 2 in the expected message.
         s.mobLevels[0].chunks[0].beatSpawns[1].entries[0].boxForward =
             std::numeric_limits<float>::infinity();
       },
       "beat 2, entry 1: boxForward INF is not a finite number"},
      {"NaN back gap",
       [](EnemySet& s) {
         s.mobLevels[0].chunks[0].beatSpawns[0].entries[0].boxBack = std::numeric_limits<float>::quiet_NaN();
       },
       "beat 1, entry 1: boxBack NaN is not a finite number"},
  };
  for (const Case& c : cases) {
    // Each case starts from a new sound set, so the faults cannot add up from one case to the
    // next.
    EnemySet set = soundSet();
    c.spoil(set);
    const auto problems = checkEnemySet(set);
    // Exactly one problem is expected, so a fault must not set off a second report. An infinite
    // minMagnitude is also above the maxMagnitude of 1, yet only the value that is not finite may
    // be reported.
    EXPECT_EQ(problems.size(), 1u) << c.name << "\n" << joined(problems);
    // A substring search, since some cases give only a part of the message.
    EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << c.name << "\n" << joined(problems);
  }
}

TEST(LevelSetCheck, NamesSequenceIdsWithoutAMobLevelOnceEach) {
  // The set has ids 0 and 1, so 4 and 7 are unknown. The 4 stands at positions 2 and 4 and must
  // give one problem that lists both, which leaves two problems for three bad positions.
  const auto problems = checkChunkSet(ChunkSet{.difficultySequence = {0, 4, 1, 4, 7}}, soundSet());
  EXPECT_EQ(
      joined(problems),
      "difficultySequence, position 2, 4: difficultyId 4 has no mob level in the enemy set: the previous "
      "chunk "
      "repeats instead\n"
      "difficultySequence, position 5: difficultyId 7 has no mob level in the enemy set: the previous chunk "
      "repeats instead\n");
  // No enemy set is passed here, so this problem has to come from the sequence alone.
  EXPECT_NE(joined(checkChunkSet(ChunkSet{})).find("the sequence is empty"), std::string::npos);
}

TEST(LevelSetCheck, TellsTheSetByItsRootElement) {
  EnemySet set = soundSet();
  // One misspelt path gives the enemy text exactly one problem, which the counts below build on.
  set.mobLevels[0].chunks[0].beatSpawns[0].entries[0].path = "Gruntt";
  const std::string enemyText = platform::toXml(set);
  // Id 3 has no mob level in the set above, but that can only show when both texts are checked
  // together.
  const std::string chunkText = platform::toXml(ChunkSet{.difficultySequence = {0, 3}});

  const auto enemy = checkLevelSet(enemyText);
  ASSERT_TRUE(enemy) << enemy.error();
  EXPECT_EQ(enemy->setType, "EnemySet");
  EXPECT_EQ(enemy->problems.size(), 1u);

  // One problem comes from the misspelt path and one from id 3 in the sequence.
  const auto both = checkLevelSet(enemyText, chunkText);
  ASSERT_TRUE(both) << both.error();
  EXPECT_EQ(both->problems.size(), 2u) << joined(both->problems);

  // Without an enemy set there is nothing to compare id 3 with, so the same sequence passes.
  const auto chunks = checkLevelSet(chunkText);
  ASSERT_TRUE(chunks) << chunks.error();
  EXPECT_EQ(chunks->setType, "ChunkSet");
  EXPECT_TRUE(chunks->problems.empty());
}

TEST(LevelSetCheck, TextsThatAreNoSetFail) {
  const std::string chunkText = platform::toXml(ChunkSet{});
  // The second member is the optional chunk set text. Besides broken XML and a foreign root, the
  // pairs cover a value that is no number, an enemy set given as the second text and a chunk set
  // given as the first.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases{
      {"", std::nullopt},
      {"<EnemySet><mobLevels>", std::nullopt},
      {"<LevelCatalog />", std::nullopt},
      {"<EnemySet><mobLevels><MobLevel><difficultyId>x</difficultyId></MobLevel></mobLevels></EnemySet>",
       std::nullopt},
      {platform::toXml(soundSet()), "<ChunkSet><difficultySequence><int>one"},
      {platform::toXml(soundSet()), platform::toXml(soundSet())},
      {chunkText, chunkText},
  };
  for (const auto& [text, chunks] : cases) {
    // The view points into the string held by cases, which outlives the call.
    const auto report = checkLevelSet(text, chunks ? std::optional<std::string_view>(*chunks) : std::nullopt);
    EXPECT_FALSE(report) << text;
    EXPECT_FALSE(report.error().empty()) << text;
  }
}

}  // namespace
}  // namespace dojo::session
