#pragma once

#include "core/records/story.h"

// Factions that end and factions that begin.
namespace quorvel {

// Removes the faction with its summary and relations. Its cities and officers must have been dealt with.
void GroupDead(DataGroup& group);

// The governor, who must not be the lord, breaks away with the city and its officers. Gives his new faction; null, with
// nothing changed, when no faction id is free.
DataGroup* CityIndepentent(DataCity& city);

}  // namespace quorvel
