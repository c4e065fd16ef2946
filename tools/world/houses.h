#pragma once

#include "world/cells.h"

namespace quorvel::world {

// A row of houses.csv: the part of a faction that is the same in every story.
struct House {
  std::string key;
  int id = 0;
  std::uint32_t color = 0;
  int affinity = 0;
  int formation = 0;  // 0 for none
};

using Houses = OrderedMap<std::string, House>;

Houses ReadHouses(const Path& path);

}  // namespace quorvel::world
