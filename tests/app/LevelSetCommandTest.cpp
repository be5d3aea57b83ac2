/*
 * Exercises the level set command's two jobs, writing template files and checking set files, by
 * calling it in-process and reading its exit code, output and errors. The fixture supplies a
 * temporary folder and helpers that put text or a small enemy set into it. Across the tests, 0
 * stands for success, 1 for a file that was read and has problems, and 2 for wrong usage or a file
 * that was refused.
 */
#include "app/LevelSetCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/AtomicFile.h"
#include "platform/xml/Xml.h"
#include "session/ChunkSet.h"
#include "session/EnemySet.h"
#include "session/LevelSets.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

using platform::test::TempFolder;

// An empty part is found in any text. The tables below use "" where a stream is not examined,
// which does not assert that the stream is empty.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture for each test, so each one has its own folder and file names
// cannot clash between tests.
class LevelSetCommand : public testing::Test {
 protected:
  // A failed write is recorded but does not stop the test, and the path is returned either way.
  std::string file(const std::string& name, const std::string& text) {
    const auto path = folder / name;
    EXPECT_TRUE(platform::AtomicFile::writeText(path, text));
    return path.string();
  }
  // Builds the smallest set that names an enemy: one mob level with difficultyId 0, one chunk, one
  // beat spawn, one entry. The kind "Ninja" gives the path "Enemies/Ninja", so a test picks a
  // known or unknown enemy by this argument alone.
  static std::string enemySetText(const std::string& kind) {
    session::EnemySet set;
    session::Chunk chunk;
    chunk.beatSpawns.push_back({.entries = {{.path = "Enemies/" + kind}}});
    set.mobLevels.push_back({.difficultyId = 0, .chunks = {chunk}});
    return platform::toXml(set);
  }
  TempFolder folder;
};

TEST_F(LevelSetCommand, WritesBothTemplatesThatParseBack) {
  const std::string enemy = (folder / "enemy.xml").string();
  const std::string chunk = (folder / "chunk.xml").string();
  auto outcome = runLevelSetCommand({"levelset", "template", "enemy", enemy});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_TRUE(contains(outcome.output, enemy));
  outcome = runLevelSetCommand({"levelset", "template", "chunk", chunk});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;

  const auto set = session::parseEnemySet(*platform::AtomicFile::readText(enemy));
  ASSERT_TRUE(set) << set.error();
  // Equality with the template built in memory shows that nothing was lost on the way to the file
  // and back.
  EXPECT_EQ(*set, session::enemySetTemplate());
  const auto chunks = session::parseChunkSet(*platform::AtomicFile::readText(chunk));
  ASSERT_TRUE(chunks) << chunks.error();
  EXPECT_EQ(*chunks, session::chunkSetTemplate());
}

TEST_F(LevelSetCommand, ATemplateDoesNotReplaceAFileUnlessForced) {
  // The content is deliberately not XML: the parse after the forced write can succeed only if the
  // file was really replaced. The refusal is tested first, while the old text is still there to
  // compare.
  const std::string kept = file("kept.xml", "designer's work");
  auto outcome = runLevelSetCommand({"levelset", "template", "chunk", kept});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(contains(outcome.errors, "--force"));
  EXPECT_EQ(*platform::AtomicFile::readText(kept), "designer's work");

  outcome = runLevelSetCommand({"levelset", "template", "chunk", kept, "--force"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_TRUE(session::parseChunkSet(*platform::AtomicFile::readText(kept)));

  // A missing parent folder is an error; the command does not create it.
  outcome = runLevelSetCommand({"levelset", "template", "enemy", (folder / "no" / "folder.xml").string()});
  EXPECT_EQ(outcome.exitCode, 2);
}

TEST_F(LevelSetCommand, CheckAnswersWithTheExitCodeOfWhatItFound) {
  const std::string clean = file("clean.xml", enemySetText("Grunt_armor"));
  const std::string unknown = file("unknown.xml", enemySetText("Ninja"));
  // The sequence names difficulties 0 and 5, while enemySetText makes a mob level for 0 only. The
  // file is therefore fine alone and has a problem, for 5, once it is checked together with the
  // enemy set.
  const std::string sequence =
      file("seq.xml", platform::toXml(session::ChunkSet{.difficultySequence = {0, 5}}));
  // Ends inside an open element, so it cannot be parsed, unlike the next file, which is
  // well-formed XML with the wrong root.
  const std::string broken = file("broken.xml", "<EnemySet><mobLevels>");
  const std::string other = file("other.xml", "<LevelCatalog />");
  const std::string missing = (folder / "missing.xml").string();

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string inOutput;
    std::string inErrors;
  };
  // The arguments follow "levelset check". The option --chunks goes with an enemy set only, so a
  // chunk set given with another chunk set is refused.
  const std::vector<Case> cases{
      {{clean}, 0, "(EnemySet): no problems", ""},
      {{unknown}, 1, "unknown enemy kind \"Ninja\"", ""},
      {{clean, "--chunks", sequence}, 1, "difficultyId 5 has no mob level", ""},
      {{sequence}, 0, "(ChunkSet): no problems", ""},
      {{broken}, 2, "", "broken.xml"},
      {{other}, 2, "", "expected <EnemySet> or <ChunkSet>"},
      {{missing}, 2, "", "cannot read"},
      {{clean, "--chunks", missing}, 2, "", "cannot read"},
      {{sequence, "--chunks", sequence}, 2, "", "not another chunk set"},
      {{}, 2, "", "FILE"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"levelset", "check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandOutcome outcome = runLevelSetCommand(args);
    // The last case has no arguments, and front() on an empty vector is undefined.
    const std::string name = c.args.empty() ? "(no file)" : c.args.front();
    EXPECT_EQ(outcome.exitCode, c.exitCode) << name << "\n" << outcome.output << outcome.errors;
    EXPECT_TRUE(contains(outcome.output, c.inOutput)) << name << "\n" << outcome.output;
    EXPECT_TRUE(contains(outcome.errors, c.inErrors)) << name << "\n" << outcome.errors;
  }
  // The newline right after the word matters: it rules out "1 problems" for a single finding.
  EXPECT_TRUE(contains(runLevelSetCommand({"levelset", "check", unknown}).output, "1 problem\n"));
}

// A report quotes the file; what the file holds must not reach the terminal as controls.
TEST_F(LevelSetCommand, ReportsEscapeTerminalControlsFromTheFile) {
  const std::string hostileKind =
      "Ninja\x1B]0;owned\x07\x1B[2J\r\nfake: no problems\xC2\x9B"
      "1m\xFF";
  const std::string hostile = file("hostile.xml", enemySetText(hostileKind));
  // The file name carries an escape sequence as well as the value inside, because error messages
  // quote both.
  const std::string badValue = file("bad\x1B[31m.xml",
                                    "<EnemySet><mobLevels><MobLevel><difficultyId>\x1B[5m9</difficultyId>"
                                    "</MobLevel></mobLevels></EnemySet>");
  struct Case {
    std::string file;
    int exitCode;
    std::string escaped;
  };
  // The same bad file appears twice, once for its name and once for the quoted value, since each
  // case looks for one piece of text.
  const Case cases[] = {
      {hostile, 1, "Ninja\\x1B]0;owned\\x07\\x1B[2J\\x0D\\x0Afake: no problems\\u009B1m\\xFF"},
      {badValue, 2, "bad\\x1B[31m.xml"},
      {badValue, 2, "'\\x1B[5m9' is not a 32-bit integer"},
  };
  for (const Case& c : cases) {
    const CommandOutcome outcome = runLevelSetCommand({"levelset", "check", c.file});
    const std::string printed = outcome.output + outcome.errors;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << printed;
    EXPECT_TRUE(contains(printed, c.escaped)) << printed;
    // Searches for single bytes, so 9B also catches the second byte of a U+009B that was printed
    // unescaped.
    for (char control : {'\x1B', '\x07', '\r', '\x9B', '\xFF'}) {
      EXPECT_FALSE(contains(printed, std::string(1, control))) << int(control) << "\n" << printed;
    }
    // One line per problem and one summary: the file's line break split nothing.
    if (c.exitCode == 1) {
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2) << printed;
    }
  }
}

TEST_F(LevelSetCommand, ChecksTheNewFaultsAndRefusesWhatNoSetIs) {
  // Four faults in one file: two limits that are not finite, a negative difficultyId and a
  // negative boxForward. All of them parse as numbers, so they are reported together with exit
  // code 1 and the count must be 4.
  const std::string nan =
      file("nan.xml",
           "<EnemySet><mobLevels><MobLevel><minMagnitude>NaN</minMagnitude><maxMagnitude>INF"
           "</maxMagnitude><difficultyId>-3</difficultyId><chunks><Chunk><beatSpawns><BeatSpawn>"
           "<entries><SpawnEntry><path>Enemies/Grunt</path><boxForward>-1</boxForward></SpawnEntry>"
           "</entries></BeatSpawn></beatSpawns></Chunk></chunks></MobLevel></mobLevels></EnemySet>");
  // The first root is a complete, valid set; only the second one after it makes the file
  // unacceptable.
  const std::string twoRoots = file("two.xml", enemySetText("Grunt") + "\n<EnemySet />");
  const std::string huge = file("huge.xml", "");
  // 32 << 20 is 33,554,432 bytes, and one more is the smallest size over the limit. Resizing gives
  // the file that length without the test having to build the content.
  std::filesystem::resize_file(huge, (std::uintmax_t{32} << 20) + 1);

  auto outcome = runLevelSetCommand({"levelset", "check", nan});
  EXPECT_EQ(outcome.exitCode, 1) << outcome.errors;
  for (const char* part :
       {"minMagnitude NaN is not a finite number", "maxMagnitude INF is not a finite number",
        "negative difficultyId", "boxForward -1 is negative", "4 problems"}) {
    EXPECT_TRUE(contains(outcome.output, part)) << part << "\n" << outcome.output;
  }
  outcome = runLevelSetCommand({"levelset", "check", twoRoots});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(contains(outcome.errors, "second root element <EnemySet>")) << outcome.errors;
  outcome = runLevelSetCommand({"levelset", "check", huge});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(contains(outcome.errors, "larger than the limit of 32 MiB")) << outcome.errors;
  // The enemy set alone would give 1 for its problems, but a chunk file that is refused makes the
  // whole call end with 2.
  outcome = runLevelSetCommand({"levelset", "check", nan, "--chunks", huge});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(contains(outcome.errors, "larger than the limit of 32 MiB")) << outcome.errors;
}

TEST_F(LevelSetCommand, WrongUsageExitsWithTwo) {
  // In order: no subcommand, an unknown kind of template, a template without a file, and an
  // unknown subcommand.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"levelset"},
                                             {"levelset", "template", "boss", "x.xml"},
                                             {"levelset", "template", "enemy"},
                                             {"levelset", "nope"}}) {
    EXPECT_EQ(runLevelSetCommand(args).exitCode, 2) << args.back();
  }
  // Asking for help is not wrong usage, so it exits with 0, and the text goes to the output and
  // not to the errors.
  const CommandOutcome help = runLevelSetCommand({"levelset", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(contains(help.output, "template"));
  EXPECT_TRUE(contains(help.output, "check"));
}

}  // namespace
}  // namespace dojo::app
