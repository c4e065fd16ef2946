#pragma once

#include "core/records/item.h"
#include "world/roster.h"

namespace quorvel::world {

// A row of treasures.csv.
struct Treasure {
  DataItem record;
  Timeline<Officer> holders;
};

std::vector<Treasure> ReadTreasures(const Path& path, const Roster& roster, const TextTable& descriptions);

}  // namespace quorvel::world
