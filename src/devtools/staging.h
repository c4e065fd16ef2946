#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/records/battle.h"
#include "core/records/story.h"

// What the canned cases share. A case looks up all it needs before it changes anything.
namespace quorvel {

// The story lacks something that a case names.
struct MissingRecord : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Officers = std::vector<DataHero*>;

inline constexpr int kEveryone = 99;

// All of these throw `MissingRecord`.
DataStory& StartStory(int storyid);
// The same, with that faction human and in turn.
DataStory& TestInit(int storyid, int groupid);
DataGroup& NeedFaction(const DataStory& story, int id);
// It must have an owner.
DataCity& NeedCity(const DataStory& story, int id);
// He must be in service.
DataHero& NeedOfficer(const DataStory& story, int id);
DataItem& NeedItem(const DataStory& story, int id);
// The city's first officers who have soldiers; there must be one.
Officers NeedGarrison(const DataCity& city, int limit);

// The city's first officers with more than a thousand soldiers.
Officers StrongOfficers(const DataCity& city, int limit);

// Makes a war between the owners of two cities the story's current one. It is not linked yet.
DataBattle& PlantWar(const DataCity& source, DataCity& defended, const Officers& attackers, const Officers& defenders);

}  // namespace quorvel
