#include "app/LevelSetCommand.h"

#include <gtest/gtest.h>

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

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class LevelSetCommand : public testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const auto path = folder / name;
    EXPECT_TRUE(platform::AtomicFile::writeText(path, text));
    return path.string();
  }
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
  EXPECT_EQ(*set, session::enemySetTemplate());
  const auto chunks = session::parseChunkSet(*platform::AtomicFile::readText(chunk));
  ASSERT_TRUE(chunks) << chunks.error();
  EXPECT_EQ(*chunks, session::chunkSetTemplate());
}

TEST_F(LevelSetCommand, ATemplateDoesNotReplaceAFileUnlessForced) {
  const std::string kept = file("kept.xml", "designer's work");
  auto outcome = runLevelSetCommand({"levelset", "template", "chunk", kept});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_TRUE(contains(outcome.errors, "--force"));
  EXPECT_EQ(*platform::AtomicFile::readText(kept), "designer's work");

  outcome = runLevelSetCommand({"levelset", "template", "chunk", kept, "--force"});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.errors;
  EXPECT_TRUE(session::parseChunkSet(*platform::AtomicFile::readText(kept)));

  outcome = runLevelSetCommand({"levelset", "template", "enemy", (folder / "no" / "folder.xml").string()});
  EXPECT_EQ(outcome.exitCode, 2);
}

TEST_F(LevelSetCommand, CheckAnswersWithTheExitCodeOfWhatItFound) {
  const std::string clean = file("clean.xml", enemySetText("Grunt_armor"));
  const std::string unknown = file("unknown.xml", enemySetText("Ninja"));
  const std::string sequence =
      file("seq.xml", platform::toXml(session::ChunkSet{.difficultySequence = {0, 5}}));
  const std::string broken = file("broken.xml", "<EnemySet><mobLevels>");
  const std::string other = file("other.xml", "<LevelCatalog />");
  const std::string missing = (folder / "missing.xml").string();

  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string inOutput;
    std::string inErrors;
  };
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
    const std::string name = c.args.empty() ? "(no file)" : c.args.front();
    EXPECT_EQ(outcome.exitCode, c.exitCode) << name << "\n" << outcome.output << outcome.errors;
    EXPECT_TRUE(contains(outcome.output, c.inOutput)) << name << "\n" << outcome.output;
    EXPECT_TRUE(contains(outcome.errors, c.inErrors)) << name << "\n" << outcome.errors;
  }
  EXPECT_TRUE(contains(runLevelSetCommand({"levelset", "check", unknown}).output, "1 problem\n"));
}

TEST_F(LevelSetCommand, WrongUsageExitsWithTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"levelset"},
                                             {"levelset", "template", "boss", "x.xml"},
                                             {"levelset", "template", "enemy"},
                                             {"levelset", "nope"}}) {
    EXPECT_EQ(runLevelSetCommand(args).exitCode, 2) << args.back();
  }
  const CommandOutcome help = runLevelSetCommand({"levelset", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(contains(help.output, "template"));
  EXPECT_TRUE(contains(help.output, "check"));
}

}  // namespace
}  // namespace dojo::app
