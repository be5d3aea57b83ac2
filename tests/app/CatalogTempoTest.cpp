// Every catalogue song must carry a beat the analyzer finds, or custom-track imports of the
// same music and the beat clock of its level would disagree.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "app/AnalyzeCommand.h"
#include "content/CatalogSongs.h"
#include "platform/decoding/SoundFileWriter.h"
#include "platform/storage/Resources.h"
#include "session/LevelCatalog.h"
#include "support/TempFolder.h"

namespace dojo::app {
namespace {

TEST(CatalogTempo, AnalyzeFindsEverySongsTempoWithinOneBpm) {
  platform::Resources resources{{DOJO_SOURCE_DATA_DIR}};
  const auto catalog = session::loadLevelCatalog(resources);
  ASSERT_TRUE(catalog.ok()) << catalog.error();
  platform::test::TempFolder folder;
  for (const session::CatalogLevel& level : catalog->levels) {
    SCOPED_TRACE(level.levelName);
    synth::SongRecipe recipe = content::recipeFor(level);
    // The opening bars are the whole song's groove; about a minute is enough for the tracker.
    recipe.bars = std::min(recipe.bars, 32);
    const auto file = folder / (recipe.name + ".wav");
    platform::writeSoundFile(file, synth::renderSong(recipe), platform::SoundFileType::Wav16);

    AnalyzeRequest request;
    request.file = file.string();
    request.json = true;
    request.noCache = true;
    request.dataDir = (folder / "data").string();
    std::ostringstream out, err;
    ASSERT_EQ(runAnalyze(request, out, err), 0) << err.str();
    const auto result = nlohmann::json::parse(out.str());
    EXPECT_NEAR(result["bpm"].get<double>(), level.bpm, 1.0);
  }
}

}  // namespace
}  // namespace dojo::app
