#pragma once

#include "core/records/map.h"
#include "world/cities.h"

namespace quorvel::world {

// Checks that the map shows exactly these cities, with a road for each link and for nothing else.
MapData CompileCampaignMap(const Path& path, const Cities& cities);

}  // namespace quorvel::world
