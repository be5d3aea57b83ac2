// The tutorial scene "Tutorial": the Battle scene's fight from data/scenes/Battle.json with the
// tutorial's pieces from data/scenes/Tutorial.json over it (the lessons' director, the hint
// panels with the bound keys named, lesson 4's demonstration, the retry panel and the pause
// menu's "Retry lesson" in place of the level's restart), playing a catalogue level's song on
// a loop. Main thread.
#pragma once

#include "platform/helpers/Result.h"

namespace dojo::app {

class CatalogSongCache;
struct BattleServices;

// Registers "Tutorial"; each load reads both scene files again. The services must outlive the
// engine's scenes.
void registerTutorialScene(BattleServices& services);

// Reads both scene files, checks that the tutorial's song is in the catalogue and that its
// chunks name only enemy kinds the fight has, renders (or reuses) the song and loads
// "Tutorial". A piece that is missing stops the start and comes back as the reason.
platform::Status startTutorial(BattleServices& services, CatalogSongCache& songs);

}  // namespace dojo::app
