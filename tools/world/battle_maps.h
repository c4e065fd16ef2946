#pragma once

#include "core/records/map.h"
#include "world/cities.h"

namespace quorvel::world {

// "changan.txt" for Chang'an.
std::string BattleMapFile(const City& city);

// Reads the terrain and, beside it, the marks of the entries and defence points. Checks that a war from any linked
// city can be fought on it.
MapData CompileBattleMap(const Path& path, const City& city, const Cities& cities);

}  // namespace quorvel::world
