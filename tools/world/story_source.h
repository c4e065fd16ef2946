#pragma once

#include "core/records/resource.h"
#include "world/roster.h"

namespace quorvel::world {

// A city of a faction, with the officers that the source puts there; the first of them governs it.
struct Holding {
  const City* city = nullptr;
  std::vector<const Officer*> officers;
  SourceLine line;
};

struct FactionSource {
  const House* house = nullptr;
  int fame = 0;
  std::vector<Holding> holdings;  // the first is the capital, and its first officer the lord
  SourceLine line;
  int gold = 0, food = 0;  // a built-in story leaves these to the start of the game

  const Officer& Lord() const { return *holdings.front().officers.front(); }
};

// A "rivals" or "allies" line, for one pair of factions.
struct RelationSource {
  int first = 0;
  int second = 0;
  bool allied = false;
  int amount = 0;  // months of alliance, or hatred
};

// A file of content/stories, with every name resolved.
struct StorySource {
  int year = 0;
  int month = 0;
  std::vector<FactionSource> factions;
  std::vector<const Officer*> dead;
  std::vector<RelationSource> relations;
  std::vector<DataRes> scripts;
  SourceLine start;

  const FactionSource* FactionOf(const House* house) const;
  // Whether the source itself says where this officer is.
  bool Places(const Officer& officer) const;
};

StorySource ReadStorySource(const Path& path, const Cities& cities, const Houses& houses, const Roster& roster);

}  // namespace quorvel::world
