#pragma once

#include <memory>

#include "core/records/battle.h"
#include "core/store/game_tables.h"
#include "engine/base/random.h"

namespace quorvel {

// The packaged tables, and a story with many factions and officers.
struct PackagedWorld {
  GameTables tables = LoadPackagedTables();
  std::unique_ptr<DataStory> source = LoadPackagedStory(2);
};

// A war made up from a seed, in a story of its own. Consecutive seeds go through all the cities.
struct DraftedWar {
  // With `armies` 0, the sides differ in size, some armies come late and there may be allies. Otherwise each side has
  // just so many from the first day.
  DraftedWar(const PackagedWorld& world, uint64_t seed, int armies = 0);

  bool Attacks(const DataGroup& group) const { return &group == war.m_groupa || &group == war.m_groupa_ally; }

  Random random;
  std::shared_ptr<DataStory> story;
  DataBattle war;
};

}  // namespace quorvel
