#pragma once

#include "campaign/turn/controller.h"

// Applies the story's current war to the campaign.
namespace quorvel {

// The battle report, until the player closes it.
Task<> ShowZhanbao(l1_logic& logic);
// The dead, the captives, retreat and occupation, then new lords and governors.
Task<> ProcBattleResult(l1_logic& logic);
// The armies move into a city that belongs to nobody.
Task<> ProcBattleOccputEmpty(l1_logic& logic, DataGroup& attacker, DataCity& destcity, ArmyList armylist);

}  // namespace quorvel
