#pragma once

#include "campaign/rules/war.h"

// Whom a computer faction attacks, and with whose help.
namespace quorvel {

inline constexpr int kAttackMarchDays = 10;

// The border city that it attacks on this draw, or null.
DataCity* AIChooseTarget(const DataGroup& group);

// The factions that might help against an owned city, best first; one for each of their cities next to it.
std::vector<DataGroup*> AIGetAlliesToDest(const DataGroup& group, const DataCity& destcity);
// Gives the attacker an unpaid ally when the human defender looks too strong for it alone.
void AICallAlly(DataBattle& battle);

// Whether the city's officers have soldiers and some defender is there before the first attacker.
bool CanResist(const DataBattle& battle, const ArmyList& defenders);

}  // namespace quorvel
