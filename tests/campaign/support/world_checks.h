#pragma once

#include <string>

#include "campaign/rules/data_checks.h"
#include "core/store/game_tables.h"

// What must hold in a world in play at the end of every month, whoever plays it. Each finding names what broke.
namespace quorvel {

// Every officer in exactly the list of his state in his own city, owners and governors of all cities, lords and
// advisers, relations, items, offices, development posts and the figures within their ranges.
Findings CheckWorld(const DataStory& story);

// The attack of `attacker` on `target` with `armies`, at the moment it is sent: not before the sixth month, not on an
// ally, on itself or on a city attacked already this month, and with no more armies than an attack may take.
Findings CheckAttack(const DataGroup& attacker, const DataCity& target, size_t armies);
// Neither side of a war, nor the ally of either, brings more armies than a war may take.
Findings CheckWarSides(const DataBattle& war);

// The story as a save holds it, but for the time of saving and what loading works out again from the rest.
std::string SavedDocument(const DataStory& story);
// Copies the story as saving and loading would, and tells what the copy holds otherwise.
Findings CheckReloading(const DataStory& story, const GameTables& tables);

}  // namespace quorvel
