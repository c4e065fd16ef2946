#pragma once

#include <vector>

#include "battle/rules/battle.h"

// The faction in turn withdraws some of its armies.
namespace quorvel {

// The neighbouring cities that are its own or nobody's. Without one there is no retreat.
std::vector<DataCity*> RetreatCities(const Battle& battle);
// Its armies that could still act.
UnitList RetreatCandidates(const Battle& battle);
// Whether any of their officers lives in the defended city, and so must be told where to go.
bool NeedsRefuge(const Battle& battle, const UnitList& armies);

// `refuge` is one of the retreat cities, or null where none is needed. False, with nothing changed, for a retreat that
// the three questions above do not allow.
Task<bool> Retreat(Battle& battle, UnitList armies, DataCity* refuge);

// Gives a city with officers a governor: its lord if he is there, or else its first officer.
void AutoSelectTaishou(DataCity& city);

}  // namespace quorvel
