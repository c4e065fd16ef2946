#pragma once

#include <memory>

#include "core/store/game_tables.h"

// A world small enough to reason about by hand, which needs no packaged resource.
namespace quorvel {

// Formations 1 and 2, offices 1 and 2, three colours, a 3 x 2 campaign map and a 2 x 2 battle map for each city.
GameTables SmallTables();

// Story 1, in January 190, unlinked. Cities 1 - 2 - 3 lie along one road, and city 3 is empty. Faction 1 has lord 11
// and officer 12 in city 1; faction 2 has lord 21 in city 2.
std::unique_ptr<DataStory> SmallStory();

// An officer with all abilities 50, 1000 soldiers and formation 1.
DataHero MakeHero(int id, HEROSTATE state = HEROSTATE::YIBAN, int groupid = 1, int cityid = 1);

}  // namespace quorvel
